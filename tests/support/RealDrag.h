#pragma once

// For window tests on a real window system (xcb, under Xvfb): text dragged with the mouse as a user drags
// it, through the window system's own events and drag manager, so that the drag's source sees what the
// drop answered and deletes the text of a move itself.

#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <functional>

namespace testenv {

// True on a window system with a drag manager of its own; the offscreen platform ends every drag at once.
inline bool RealDrags() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Counts the drags that start while it watches (after the mouse button was released) and ends each at
// once, so that a drag waiting for a release that never comes fails the test instead of stopping it. A
// drag runs an event loop of its own: a tick of the watch inside a nested loop is a drag running.
class DragWatch : public QObject {
public:
    DragWatch() : mBase(QThread::currentThread()->loopLevel()) {
        connect(&mTick, &QTimer::timeout, this, [this] {
            if (QThread::currentThread()->loopLevel() <= mBase)
                return;
            ++mDrags;
            QDrag::cancel();
        });
        mTick.start(20);
    }
    int Drags() const { return mDrags; }

private:
    QTimer mTick;
    int mBase;
    int mDrags = 0;
};

// Where the characters from `from` to `to` of the box's text stand, in the coordinates of `window`: the
// middle of the first line they cover.
inline QPoint TextPoint(QPlainTextEdit* box, int from, int to, QWidget* window) {
    QTextCursor start(box->document());
    start.setPosition(from);
    QTextCursor end(box->document());
    end.setPosition(to);
    const QRect first = box->cursorRect(start);
    const QRect last = box->cursorRect(end);
    const int right = last.top() == first.top() ? last.left() : first.left() + 4;
    return box->viewport()->mapTo(window, QPoint((first.left() + right) / 2, first.center().y()));
}

// Selects characters `from` to `to` of the box, as a double click or a sweep of the mouse leaves them.
inline void Select(QPlainTextEdit* box, int from, int to) {
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// How the mouse goes on once a drag has started: `moves` moves over to the drop point (none: released at
// once, before any timer of the source could tick), then held still there for `holdMs`, or, where
// `holdUntil` is given, until it returns true (at most for `HoldUntilMs`), with `modifiers` held on every
// move and at the release (Ctrl: a copy).
struct DragPath {
    int moves = 5;
    int holdMs = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    std::function<bool()> holdUntil = {};
};

// The longest a drag is held for `DragPath::holdUntil`: long enough for a machine many times busier than it
// has cores.
inline constexpr int HoldUntilMs = 60000;

// Whether a drag held since `held` has been held long enough.
inline bool HeldLongEnough(const DragPath& path, const QElapsedTimer& held) {
    return path.holdUntil ? path.holdUntil() || held.elapsed() >= HoldUntilMs : held.elapsed() >= path.holdMs;
}

// The mouse's path of one drag in `window`: pressed at `press`, moved in steps of `step` until the drag
// starts, then over to `drop` as `path` says, and released there. Returns the point of the move that
// started the drag; a null point when none started.
inline QPoint DragWithMouse(QWidget* window, QPoint press, QPoint step, QPoint drop, DragPath path = {}) {
    QWindow* win = window->windowHandle();
    const int base = QThread::currentThread()->loopLevel();
    QPoint at = press;
    QPoint started;
    int moves = 0;
    bool released = false;
    QElapsedTimer held;
    // Runs inside the drag's own event loop once the drag has started.
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (QThread::currentThread()->loopLevel() <= base)
            return;
        if (started.isNull())
            started = at;
        if (moves < path.moves) {
            ++moves;
            QTest::mouseEvent(QTest::MouseMove, win, Qt::NoButton, path.modifiers,
                              at + (drop - at) * moves / path.moves);
            return;
        }
        if (!held.isValid())
            held.start();
        if (!HeldLongEnough(path, held))
            return;
        during.stop();
        released = true;
        QTest::mouseRelease(win, Qt::LeftButton, path.modifiers, drop);
    });
    during.start(30);
    QTest::mousePress(win, Qt::LeftButton, {}, press);
    for (int i = 0; i < 40 && !released; ++i) {
        at += step;
        QTest::mouseMove(win, at);
    }
    during.stop();
    if (!released)
        QTest::mouseRelease(win, Qt::LeftButton, {}, at);
    return started;
}

// A click with the left button at `at` in `window`, as the window system delivers it.
inline void ClickAt(QWidget* window, QPoint at) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

// The middle of `widget` in the coordinates of `window`.
inline QPoint MiddleOf(QWidget* widget, QWidget* window) {
    return widget->mapTo(window, widget->rect().center());
}

} // namespace testenv
