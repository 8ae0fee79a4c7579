#pragma once

// For window tests only (needs Qt Widgets): keys as the window system hands them to the program.

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace testenv {

// A key as the window system hands it to the program: to the popup on screen while there is one (Qt's
// completion list holds the keyboard while it shows), otherwise to `window`'s window, whose widget with
// the focus takes it. Without `text` it carries the text X11 gives it: a character, or a control character
// for Ctrl and a letter, Return, Tab, Backspace and Escape.
inline void PressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                     QString text = QString()) {
    if (text.isNull()) {
        if (modifiers == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QChar(key - Qt::Key_A + 1);
        else if (key == Qt::Key_Return)
            text = QStringLiteral("\r");
        else if (key == Qt::Key_Tab)
            text = QStringLiteral("\t");
        else if (key == Qt::Key_Backspace)
            text = QStringLiteral("\b");
        else if (key == Qt::Key_Escape)
            text = QStringLiteral("\x1b");
    }
    QWidget* popup = QApplication::activePopupWidget();
    QWindow* target = (popup ? popup : window)->windowHandle();
    qt_handleKeyEvent(target, QEvent::KeyPress, key, modifiers, text);
    qt_handleKeyEvent(target, QEvent::KeyRelease, key, modifiers, text);
}

// The key that types `c`, a letter (A to Z), a digit, a space or a sign.
inline Qt::Key KeyFor(QChar c) {
    return c.isLetter() ? Qt::Key(Qt::Key_A + c.toUpper().unicode() - u'A') : Qt::Key(c.unicode());
}

// Types `text` (letters, digits and signs) key by key as the window system hands the keys over (PressKey).
inline void TypeKeys(QWidget* window, const QString& text) {
    for (const QChar c : text)
        PressKey(window, KeyFor(c), {}, c);
}

} // namespace testenv
