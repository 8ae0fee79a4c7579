/*
 * Gives a box that takes a drop the focus, or sends it the drop-entry event.
 */
#include "toolkit/Focus.h"

#include <QCoreApplication>
#include <QWidget>

namespace Toolkit {

QEvent::Type DropEntryEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void TakeFocusForDrop(QWidget* box) {
    if (box->hasFocus())
        return;
    box->setFocus(Qt::MouseFocusReason);
    if (box->hasFocus())
        return;
    // Still without focus, as in a window that is not active: this event lets watching windows
    // follow the box at once.
    QEvent entered(DropEntryEvent());
    QCoreApplication::sendEvent(box, &entered);
}

} // namespace Toolkit
