#pragma once

#include <QEvent>
#include <QFocusEvent>

namespace Toolkit {

// Whether a focus event really enters or leaves the widget. Opening a popup (a context menu, a menu)
// takes the focus from the widget that has it and closing the popup gives it back, both with
// Qt::PopupFocusReason: the user has not left the widget, whose selection the popup's actions still
// act on, so a widget's handlers of gaining and losing the focus leave those events alone.
inline bool MovesFocus(const QEvent* event) {
    return !(event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) ||
           static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

} // namespace Toolkit
