#pragma once

class QWidget;

// The window a dialog, message box or file dialog opens over, so that it is centred on it and modal to
// it rather than floating on its own:
//
//     QMessageBox box(platform::DialogParent());
namespace platform {

// The modal dialog on screen, else the active window, else the visible main window (a window manager may
// not have activated any window yet), else none.
QWidget* DialogParent();

} // namespace platform
