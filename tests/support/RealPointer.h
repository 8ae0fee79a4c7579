#pragma once

// For window tests on X11 (under Xvfb): the window system's own pointer and left button, moved and pressed
// through the XTEST extension as a user's hand moves them. Unlike events handed to Qt directly, the X
// server then knows the button is held, and reports it to the program and its drag manager, and the
// pointer stands where the program reads it (QCursor::pos()).

#include "support/RealDrag.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace testenv {

class RealPointer {
public:
    RealPointer() : connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_test_get_version_reply_t* version =
            xcb_test_get_version_reply(connection, xcb_test_get_version(connection, 2, 2), nullptr);
        valid = version != nullptr;
        free(version);
    }
    ~RealPointer() {
        if (valid && pressed)
            Release();
        xcb_disconnect(connection);
    }
    RealPointer(const RealPointer&) = delete;
    RealPointer& operator=(const RealPointer&) = delete;

    // Whether the display answers XTEST requests.
    bool Valid() const { return valid; }
    // To `global` (screen coordinates).
    void MoveTo(QPoint global) {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                            static_cast<int16_t>(global.x()), static_cast<int16_t>(global.y()), 0);
        Sync();
    }
    void Press() {
        pressed = true;
        Button(XCB_BUTTON_PRESS);
    }
    void Release() {
        pressed = false;
        Button(XCB_BUTTON_RELEASE);
    }
    // Two clicks in one batch of requests, which the server takes in one go: the times it gives the two
    // presses lie within a double click's interval, however busy the machine (and the server) is.
    void DoubleClick() {
        for (int i = 0; i < 2; ++i) {
            Send(XCB_BUTTON_PRESS);
            Send(XCB_BUTTON_RELEASE);
        }
        Sync();
    }

private:
    void Send(uint8_t type) { xcb_test_fake_input(connection, type, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0); }
    void Button(uint8_t type) {
        Send(type);
        Sync();
    }
    // The server has acted on every request sent.
    void Sync() { free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t* connection;
    xcb_window_t root = XCB_NONE;
    bool valid = false;
    bool pressed = false;
};

// What the program has taken of the window system's mouse events: the screen position of the last one
// it handled, and how many presses and releases. Each event is counted once, as its window gets it, before
// any other filter of the application sees it: a drag's own filter, installed on the application while the
// drag runs, keeps the moves to itself, so the watch puts itself back in front once a drag has begun.
class TakenMouse : public QObject {
public:
    TakenMouse() { qApp->installEventFilter(this); }
    ~TakenMouse() override { qApp->removeEventFilter(this); }
    TakenMouse(const TakenMouse&) = delete;
    TakenMouse& operator=(const TakenMouse&) = delete;

    // In front of every filter installed since.
    void ToFront() {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }
    QPoint Last() const { return mLast; }
    int Presses() const { return mPresses; }
    int Releases() const { return mReleases; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!event->spontaneous() || !watched->isWindowType() ||
            (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
             type != QEvent::MouseButtonRelease))
            return false;
        mLast = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        mPresses += type == QEvent::MouseButtonPress;
        mReleases += type == QEvent::MouseButtonRelease;
        return false;
    }

private:
    QPoint mLast;
    int mPresses = 0;
    int mReleases = 0;
};

// How long a step waits for the program to take what the pointer did: long enough for a machine many times
// busier than it has cores.
inline constexpr int TakenWithinMs = 60000;

// A double click with the window system's pointer at `global` (a word is selected), in one batch
// (RealPointer::DoubleClick); it returns once the program has taken both clicks. Then a double click's
// interval passes, counted from the moment the program had taken it, so that the next press is a press of
// its own and not a third click (the text box counts that on a timer of its own).
inline void DoubleClickWithRealPointer(QPoint global) {
    RealPointer pointer;
    TakenMouse taken;
    pointer.MoveTo(global);
    pointer.DoubleClick();
    if (!QTest::qWaitFor([&taken] { return taken.Releases() >= 2; }, TakenWithinMs))
        qWarning("the program did not take the double click");
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
}

// What runs of the program between a step of the pointer and the program's taking of that step's event,
// as a timer of the program's can on a busy machine: `run` is called once the pointer has made step `step`
// (counted from 1) out from the press, before the program has had the event of that step. It may start
// the drag.
struct BeforeTaken {
    int step = 0;
    std::function<void()> run = {};
};

// One drag with the window system's pointer, in screen coordinates: pressed at `press`, moved in steps of
// `step` until the drag starts, then over to `drop` as `path` says (its modifiers aside), and released
// there. Each step is sent once the program has taken the one before, so that the program has seen every
// step at its place however busy the machine is, and the move that started the drag is known; `before`
// runs between one of those steps and its event. Held at the drop as `path` says from the moment the
// program has taken the last move. Returns once the program has taken the release: the point of the move
// that started the drag, or a null point when none started.
inline QPoint DragWithRealPointer(QPoint press, QPoint step, QPoint drop, DragPath path = {},
                                  const BeforeTaken& before = {}) {
    RealPointer pointer;
    if (!pointer.Valid())
        return {};
    TakenMouse taken;
    enum class Phase { Press, Leave, Carry, Hold, Done };
    Phase phase = Phase::Press;
    const int base = QThread::currentThread()->loopLevel();
    QPoint at = press;
    QPoint started;
    QPoint from;
    int steps = 0;
    bool watchInFront = false;
    QElapsedTimer held;
    QElapsedTimer waited;
    waited.start();
    // Whether the program has taken the last thing the pointer did. A drag that has begun has taken the
    // move out: the box's auto-scroll timer can start it, with the pointer's place read from the window
    // system before the program had the event of that move, which the drag's filter then keeps from the
    // watch. So that move is not waited for once the drag runs either, until the pointer moves on (no step
    // of the carry yet).
    const auto hasTaken = [&] {
        switch (phase) {
        case Phase::Press:
            return true;
        case Phase::Leave:
            return taken.Presses() >= 1 &&
                   (steps == 0 || taken.Last() == at || QThread::currentThread()->loopLevel() > base);
        case Phase::Carry:
        case Phase::Hold:
            return steps == 0 || taken.Last() == at;
        case Phase::Done:
            return taken.Releases() >= 1;
        }
        return false;
    };
    const auto release = [&] {
        pointer.Release();
        phase = Phase::Done;
    };
    // Moves to `to`, unless the pointer is there already (which the window system does not report).
    const auto moveTo = [&](QPoint to) {
        if (to == at)
            return;
        at = to;
        pointer.MoveTo(at);
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // A drag runs an event loop of its own.
        const bool dragging = QThread::currentThread()->loopLevel() > base;
        if (dragging && !watchInFront) {
            taken.ToFront();
            watchInFront = true;
        }
        if (phase == Phase::Done)
            return;
        if (!hasTaken()) {
            if (waited.elapsed() > TakenWithinMs) {
                qWarning("the program did not take the pointer's step %d of phase %d to (%d, %d): it took %d "
                         "presses, %d releases, the last at (%d, %d)",
                         steps, static_cast<int>(phase), at.x(), at.y(), taken.Presses(), taken.Releases(),
                         taken.Last().x(), taken.Last().y());
                release();
            }
            return;
        }
        waited.restart();
        switch (phase) {
        case Phase::Press:
            pointer.MoveTo(at);
            pointer.Press();
            phase = Phase::Leave;
            break;
        case Phase::Leave:
            if (dragging) {
                started = from = at;
                steps = 0;
                phase = Phase::Carry;
            } else if (++steps > 40) {
                release();
            } else {
                moveTo(at + step);
                if (steps == before.step && before.run) {
                    // A drag that `run` starts runs its event loop inside this tick, where this timer, whose
                    // tick is being handled, would not tick again: the steps go on there through the timer
                    // started anew.
                    tick.start();
                    before.run();
                }
            }
            break;
        case Phase::Carry:
            if (steps < path.moves) {
                ++steps;
                moveTo(from + (drop - from) * steps / path.moves);
                break;
            }
            held.start();
            phase = Phase::Hold;
            break;
        case Phase::Hold:
            if (HeldLongEnough(path, held))
                release();
            break;
        case Phase::Done:
            break;
        }
    });
    tick.start(20);
    if (!QTest::qWaitFor([&] { return phase == Phase::Done && hasTaken(); },
                         4 * TakenWithinMs + (path.holdUntil ? HoldUntilMs : path.holdMs)))
        qWarning("the program did not take the release");
    tick.stop();
    return started;
}

} // namespace testenv
