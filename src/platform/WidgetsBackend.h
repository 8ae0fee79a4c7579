#pragma once

#include "platform/FileDialogs.h"

#include <QString>

namespace platform {

// The file dialog that InstallWidgetsBackend installs; tests of windows install it alone to type into it.
QString ShowFileDialog(const FileDialogCall& call);

// Connects the platform layer to real widgets: message boxes, file dialogs and the beep. Called once by
// the program after the QApplication exists; tests of windows install their own hooks instead.
void InstallWidgetsBackend();

} // namespace platform
