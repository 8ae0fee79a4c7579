#pragma once

#include <QEvent>
#include <QFocusEvent>

class QWidget;

namespace Toolkit {

// Whether a focus event really enters or leaves the widget. Opening a popup (a context menu, a menu)
// takes the focus from the widget that has it and closing the popup gives it back, both with
// Qt::PopupFocusReason: the user has not left the widget, whose selection the popup's actions still
// act on, so a widget's handlers of gaining and losing the focus leave those events alone.
inline bool MovesFocus(const QEvent* event) {
    return !(event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) ||
           static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

// The event a box sends itself (through its event filters) when it takes a drop while its window is not
// active: the user works in that box now, although the focus reaches it only once the window is activated.
QEvent::Type DropEntryEvent();

// Whether an event makes the widget the one the user works in: a focus event that really enters it, or
// a drop it took while its window was not active. Windows that follow the box being edited (which unit
// the user types in, which reading drives the other) watch for these.
inline bool EntersBox(const QEvent* event) {
    return (event->type() == QEvent::FocusIn && MovesFocus(event)) || event->type() == DropEntryEvent();
}

// A drop that a box takes is the user's edit of that box, as a click and typing there are: the box takes
// the focus (the box that had it loses it first). In a window that is not active (the text came from
// another program) the box becomes the window's focus widget, and sends itself DropEntryEvent so that the
// window follows it at once.
void TakeFocusForDrop(QWidget* box);

} // namespace Toolkit
