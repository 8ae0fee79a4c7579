/*
 * Turns a key press into the single-character text the entry controls read. Arrows, Tab, Backtab,
 * editing keys and Ctrl with a letter map to fixed control characters. Other keys give their first
 * typed character.
 */
#include "controls/KeyText.h"

#include <QKeyEvent>

namespace KeyText {

QString Of(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The empty text tells the controls to ignore the key, so the window handles it.
        return {};
    case Qt::Key_Left:
        return QString(QChar(Left));
    case Qt::Key_Right:
        return QString(QChar(Right));
    case Qt::Key_Up:
        return QString(QChar(Up));
    case Qt::Key_Down:
        return QString(QChar(Down));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Both keys give the same character; ShiftHeld tells them apart.
        return QString(QChar(Tab));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Home:
        return QString(QChar(1));
    case Qt::Key_End:
        return QString(QChar(4));
    case Qt::Key_PageUp:
        return QString(QChar(11));
    case Qt::Key_PageDown:
        return QString(QChar(12));
    default:
        break;
    }
    // Ctrl with a letter types its control character on every platform (Ctrl+V is 22).
    const int key = event->key();
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
    // Keys that type nothing give an empty text here.
    return event->text().left(1);
}

bool ShiftHeld(const QKeyEvent* event) {
    return event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
}

} // namespace KeyText
