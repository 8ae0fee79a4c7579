#pragma once

// For window tests on X11 (under Xvfb): the window system's own pointer and left button, moved and pressed
// through the XTEST extension as a user's hand moves them. Unlike events handed to Qt directly, the X
// server then knows the button is held, and reports it to the program and its drag manager, and the
// pointer stands where the program reads it (QCursor::pos()).

#include "support/RealDrag.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QtTest>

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

private:
    void Button(uint8_t type) {
        xcb_test_fake_input(connection, type, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }
    // The server has acted on every request sent.
    void Sync() { free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t* connection;
    xcb_window_t root = XCB_NONE;
    bool valid = false;
    bool pressed = false;
};

// A double click with the window system's pointer at `global` (a word is selected), then a pause longer
// than a double click's, so that the next press is a press of its own.
inline void DoubleClickWithRealPointer(QPoint global) {
    RealPointer pointer;
    pointer.MoveTo(global);
    for (int i = 0; i < 2; ++i) {
        pointer.Press();
        QTest::qWait(20);
        pointer.Release();
        QTest::qWait(20);
    }
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
}

// One drag with the window system's pointer, in screen coordinates: pressed at `press`, moved in steps of
// `step` until the drag starts, then over to `drop` as `path` says (its modifiers aside), and released
// there. One step every 20 ms, so that the program has taken each before the next. Returns the point of
// the move that started the drag; a null point when none started.
inline QPoint DragWithRealPointer(QPoint press, QPoint step, QPoint drop, DragPath path = {}) {
    RealPointer pointer;
    if (!pointer.Valid())
        return {};
    enum class Phase { Press, Leave, Carry, Hold, Done };
    Phase phase = Phase::Press;
    const int base = QThread::currentThread()->loopLevel();
    QPoint at = press;
    QPoint started;
    QPoint from;
    int steps = 0;
    QElapsedTimer held;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // A drag runs an event loop of its own.
        const bool dragging = QThread::currentThread()->loopLevel() > base;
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
                pointer.Release();
                phase = Phase::Done;
            } else {
                at += step;
                pointer.MoveTo(at);
            }
            break;
        case Phase::Carry:
            if (steps < path.moves) {
                ++steps;
                pointer.MoveTo(from + (drop - from) * steps / path.moves);
                break;
            }
            held.start();
            phase = Phase::Hold;
            break;
        case Phase::Hold:
            if (held.elapsed() >= path.holdMs) {
                pointer.Release();
                phase = Phase::Done;
            }
            break;
        case Phase::Done:
            break;
        }
    });
    tick.start(20);
    QElapsedTimer waited;
    waited.start();
    while (phase != Phase::Done && waited.elapsed() < 30000)
        QTest::qWait(10);
    tick.stop();
    // The release reaches the program.
    QTest::qWait(50);
    return started;
}

} // namespace testenv
