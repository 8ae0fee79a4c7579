#pragma once

// For window tests only (needs Qt Widgets).

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

namespace testenv {

// Calls `open`, which shows a dialog modally and returns when it has closed, and runs `steps` on the
// dialog once it is on screen and active. A dialog the steps leave open (a failed check, or steps that
// only look) is cancelled with reject(), so the test goes on. Should no dialog of kind Dialog become
// the modal window within `deadlineMs`, any modal window on screen then is closed instead. Returns
// whether the steps ran.
//
//     QVERIFY(testenv::DriveModal<frmSelChart>([&] { main->cmdChartTest()->click(); },
//                                              [&](frmSelChart* w) { w->Begin()->click(); }));
template <typename Dialog = QDialog>
bool DriveModal(const std::function<void()>& open, const std::function<void(Dialog*)>& steps,
                int deadlineMs = 20000) {
    bool ran = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            poll.stop();
            QPointer<Dialog> alive(dialog);
            // The offscreen platform does not move the activation to a new window by itself.
            QApplication::setActiveWindow(dialog);
            if (QTest::qWaitForWindowActive(dialog)) {
                steps(dialog);
                ran = true;
            }
            if (Dialog* still = alive.data(); still && still->isVisible())
                still->reject();
        } else if (clock.elapsed() > deadlineMs) {
            poll.stop();
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            else if (modal)
                modal->close();
        }
    });
    poll.start();
    open();
    poll.stop();
    return ran;
}

} // namespace testenv
