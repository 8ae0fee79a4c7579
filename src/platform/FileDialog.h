#pragma once

#include "platform/FileDialogs.h"

#include <QString>

// The program's file dialog: Qt's widget dialog, whose name box holds one name (quotes and all) in the
// folder it shows, and whose name box keeps the rules of one line (platform::InstallOneLineRules).
namespace platform {

// Shows the dialog for `call` and returns the file it accepted, or an empty text when it was cancelled.
// InstallWidgetsBackend installs it; tests of windows install it alone to type into it.
QString ShowFileDialog(const FileDialogCall& call);

} // namespace platform
