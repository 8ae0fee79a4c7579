#pragma once

namespace platform {

// Connects the platform layer to real widgets: message boxes, file dialogs (platform::ShowFileDialog) and
// the beep. Called once by the program after the QApplication exists; tests of windows install their own
// hooks instead.
void InstallWidgetsBackend();

} // namespace platform
