#pragma once

// For window tests only (needs Qt Widgets): waits on a widget that the program may delete while the test
// waits: a popup menu that ends with its box, an editor of a list, a message box, a window that ends when it
// closes (Qt::WA_DeleteOnClose). Qt's own waits read such a widget through a plain pointer on every round
// (QTest::qWaitForWindowExposed and qWaitForWindowActive for a widget, a QTRY_ condition) and crash once it
// has gone, taking the test program's remaining rows with it. These hold it in a guard instead, end the wait
// when it goes, and say so: the caller's QVERIFY then fails the row.

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace testenv {

// Waits, as QTRY_VERIFY does, until `done` holds or `timeoutMs` has passed. `done` reads `widget` or its
// children and is called only while the widget exists. Returns whether it came to hold; false as soon as
// the widget went away, with a warning that names the widget.
template <typename Done> bool WaitOn(QWidget* widget, Done&& done, int timeoutMs = 5000) {
    if (!widget) {
        qWarning("no widget to wait on");
        return false;
    }
    const QPointer<QWidget> alive(widget);
    // Read now: once it has gone, nothing tells what it was.
    QByteArray name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        name += " \"" + widget->objectName().toUtf8() + '"';
    const bool held = QTest::qWaitFor([&] { return !alive || done(); }, timeoutMs);
    if (!alive) {
        qWarning("%s went away while the test waited on it", name.constData());
        return false;
    }
    return held;
}

// QTest::qWaitForWindowExposed and qWaitForWindowActive for a widget that may go away meanwhile (WaitOn).
inline bool WaitForWindowExposed(QWidget* widget, int timeoutMs = 5000) {
    return WaitOn(
        widget,
        [widget] {
            const QWindow* window = widget->window()->windowHandle();
            return window && window->isExposed();
        },
        timeoutMs);
}
inline bool WaitForWindowActive(QWidget* widget, int timeoutMs = 5000) {
    return WaitOn(
        widget,
        [widget] {
            const QWindow* window = widget->window()->windowHandle();
            return window && window->isActive();
        },
        timeoutMs);
}

// Makes the window of `widget` the active one, as the user does who clicks it, and waits until it is
// (WaitForWindowActive). Qt may already take that window for the active one while the window system's focus
// is on none of the program's windows (a message over it has just closed, and no window manager hands the
// focus back): QApplication::setActiveWindow then changes nothing. So the window system is asked too, and
// asked again every half second while the wait lasts: it ignores a request older than its last change of
// the focus.
inline bool ActivateWindow(QWidget* widget, int timeoutMs = 5000) {
    if (!widget)
        return WaitForWindowActive(widget, timeoutMs);
    QApplication::setActiveWindow(widget);
    widget->activateWindow();
    QElapsedTimer asked;
    asked.start();
    return WaitOn(
        widget,
        [widget, &asked] {
            const QWindow* window = widget->window()->windowHandle();
            if (window && window->isActive())
                return true;
            if (asked.elapsed() >= 500) {
                widget->activateWindow();
                asked.restart();
            }
            return false;
        },
        timeoutMs);
}

} // namespace testenv
