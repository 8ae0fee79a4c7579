#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

// Key scripts for window tests: words separated by blanks, each one key press.
//   L R U D   the arrow keys          T   Tab           S   Shift-Tab (Backtab)
//   Esc Ret   Escape, Return          BS  Backspace     any other word: its characters typed one by one
namespace keyscript {

inline void TypeChar(QWidget* w, QChar c) {
    // Sent as a key event carrying the character, so that characters without a key code arrive too.
    const int key = c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - u'A')
                    : c.unicode() < 128               ? int(c.unicode())
                                                      : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
}

inline void Run(QWidget* w, const QString& script) {
    for (const QString& word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("L"))
            QTest::keyClick(w, Qt::Key_Left);
        else if (word == QLatin1String("R"))
            QTest::keyClick(w, Qt::Key_Right);
        else if (word == QLatin1String("U"))
            QTest::keyClick(w, Qt::Key_Up);
        else if (word == QLatin1String("D"))
            QTest::keyClick(w, Qt::Key_Down);
        else if (word == QLatin1String("T"))
            QTest::keyClick(w, Qt::Key_Tab);
        else if (word == QLatin1String("S"))
            QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (word == QLatin1String("Esc"))
            QTest::keyClick(w, Qt::Key_Escape);
        else if (word == QLatin1String("Ret"))
            QTest::keyClick(w, Qt::Key_Return);
        else if (word == QLatin1String("BS"))
            QTest::keyClick(w, Qt::Key_Backspace);
        else
            for (const QChar c : word)
                TypeChar(w, c);
    }
}

// A window holding a plain field before and after the control, so that focus can leave it both ways.
template <class Control> struct Window {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    Control* control = new Control(&window);
    QLineEdit* after = new QLineEdit(&window);

    Window() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(control);
        layout->addWidget(after);
        before->setObjectName(QStringLiteral("before"));
        after->setObjectName(QStringLiteral("after"));
    }

    // Shows the window and gives the control the focus as Tab would (its whole text selected first).
    bool ShowAndFocus() {
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        control->setFocus(Qt::TabFocusReason);
        return control->hasFocus();
    }
};

} // namespace keyscript
