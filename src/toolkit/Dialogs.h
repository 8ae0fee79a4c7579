#pragma once

#include <QDialog>
#include <QPointer>
#include <utility>

class QWidget;

// Where dialogs open, and the one instance of a dialog kind.
//
// A dialog kind with one shared instance, made on first use and shown modally:
//
//     frmSelChart* frmSelChart::Instance() {
//         return Toolkit::SharedInstance<frmSelChart>([](QWidget* parent) {
//             return new frmSelChart(parent);          // builds the controls and fills them
//         });
//     }
//     void frmSelChart::ShowModal() {                  // what the Services entry calls
//         Toolkit::ShowSharedModal<frmSelChart>([](QWidget* parent) { return new frmSelChart(parent); });
//     }
//
// The instance ends when its modal showing ends: ShowSharedModal deletes it after exec() returns, so
// every opening starts from a new window. While it shows, a second ShowSharedModal raises it instead.
namespace Toolkit {

// The window a dialog, message box or file dialog opens over: the modal dialog on screen, else the
// active window, else the visible main window (a window manager may not have activated any window
// yet), else none.
QWidget* DialogParent();

// The slot of a dialog kind's shared instance.
template <typename Dialog> QPointer<Dialog>& SharedSlot() {
    static QPointer<Dialog> slot;
    return slot;
}

// The open instance of a dialog kind, or null.
template <typename Dialog> Dialog* ExistingInstance() {
    return SharedSlot<Dialog>().data();
}

// The open instance, or a new one made by `make(DialogParent())`.
template <typename Dialog, typename Make> Dialog* SharedInstance(Make&& make) {
    QPointer<Dialog>& slot = SharedSlot<Dialog>();
    if (!slot)
        slot = std::forward<Make>(make)(DialogParent());
    return slot.data();
}

// Shows the shared instance modally (made by `make` when none is open) and ends it when it closes.
// Returns the dialog's result, or QDialog::Rejected when it was already showing and was only raised.
template <typename Dialog, typename Make> int ShowSharedModal(Make&& make) {
    if (Dialog* open = ExistingInstance<Dialog>(); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return QDialog::Rejected;
    }
    QPointer<Dialog> dialog = SharedInstance<Dialog>(std::forward<Make>(make));
    const int result = dialog->exec();
    delete dialog.data();
    return result;
}

} // namespace Toolkit
