#pragma once

#include "platform/FileQuestions.h"

#include <QString>

// The widget that answers the program's questions for a file (FileQuestions.h): Qt's widget dialog, whose
// name box holds one name (quotes and all) in the folder it shows, and whose name box keeps the rules of
// one line (platform::InstallOneLineRules).
namespace platform {

// Shows the dialog for `call` and returns the file it accepted, or an empty text when it was cancelled.
// InstallWidgetsBackend installs it; tests of windows install it alone to type into it.
QString ShowFileDialog(const FileDialogCall& call);

// What the open dialog says instead of opening the file at `path` (absolute): nothing when the path names
// an entry of the file system (a symbolic link counts, its target missing or not: the reader then says why
// it cannot read it), Qt's "File not found" words when there is no such entry, and otherwise the file's
// name and the system's reason why it cannot be reached (a folder on its way that the user may not search,
// a plain file taken for a folder).
QString NoEntryMessage(const QString& path);

} // namespace platform
