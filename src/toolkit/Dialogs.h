#pragma once

#include "platform/DialogParent.h"

#include <QDialog>
#include <QPointer>
#include <initializer_list>
#include <utility>

class QWidget;

// The one instance of a dialog kind, and the keys a dialog ignores.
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
// The instance ends when it closes (it is made with Qt::WA_DeleteOnClose), so every opening starts from
// a new window, over platform::DialogParent(). While it shows, a second ShowSharedModal raises it instead;
// once closed it is hidden, but its exec() returns only after the events already queued have been
// handled (a click the modal window no longer blocks, a handler of its finished signal): a
// ShowSharedModal in that time does nothing, as running the closing instance again would re-enter its
// exec().
namespace Toolkit {

// Keys that press no button and close nothing in `dialog` (Qt's dialogs press the default button on
// Return and reject on Escape): the keys still reach the dialog's controls first. For a dialog whose
// Return and Escape do nothing: Toolkit::IgnoreKeys(this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}).
void IgnoreKeys(QDialog* dialog, std::initializer_list<int> keys);

// The slot of a dialog kind's shared instance.
template <typename Dialog> QPointer<Dialog>& SharedSlot() {
    static QPointer<Dialog> slot;
    return slot;
}

// The open instance of a dialog kind, or null.
template <typename Dialog> Dialog* ExistingInstance() {
    return SharedSlot<Dialog>().data();
}

// The open instance, or a new one made by `make(platform::DialogParent())`. Closing the instance (accept,
// reject, done or its close box) deletes it, whether it was shown modally or not.
template <typename Dialog, typename Make> Dialog* SharedInstance(Make&& make) {
    QPointer<Dialog>& slot = SharedSlot<Dialog>();
    if (Dialog* open = slot.data())
        return open;
    Dialog* made = std::forward<Make>(make)(platform::DialogParent());
    made->setAttribute(Qt::WA_DeleteOnClose);
    slot = made;
    return made;
}

// The instance of a dialog kind whose exec() ShowSharedModal is running, or null.
template <typename Dialog> QPointer<Dialog>& RunningSlot() {
    static QPointer<Dialog> slot;
    return slot;
}

// Shows the shared instance modally (made by `make` when none is open) and ends it when it closes.
// Returns the dialog's result, or QDialog::Rejected when it was already showing and was only raised, or
// was closing and its exec() had not yet returned.
template <typename Dialog, typename Make> int ShowSharedModal(Make&& make) {
    if (Dialog* open = ExistingInstance<Dialog>()) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return QDialog::Rejected;
        }
        if (RunningSlot<Dialog>() == open)
            return QDialog::Rejected;
    }
    Dialog* dialog = SharedInstance<Dialog>(std::forward<Make>(make));
    RunningSlot<Dialog>() = dialog;
    // exec() deletes the instance once it returns.
    const int result = dialog->exec();
    RunningSlot<Dialog>() = nullptr;
    return result;
}

} // namespace Toolkit
