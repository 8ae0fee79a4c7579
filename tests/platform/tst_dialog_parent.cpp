/*
 * Checks which window platform::DialogParent picks as the parent for a new dialog, across nine
 * arrangements of shown, hidden, modal and active windows. Each case gets a fresh Windows on the
 * heap, lets its arrange function show and activate windows, then compares DialogParent's answer
 * with the pointer its expected function takes from that same Windows. The windows are destroyed
 * and pending events are flushed before the next case, so no window stays shown or active into it.
 */
#include "platform/DialogParent.h"
#include "support/TestEnvironment.h"

#include <QDialog>
#include <QMainWindow>
#include <functional>
#include <memory>

namespace {

// The windows a case may show: two main windows, a dialog over the first, a plain top-level window.
struct Windows {
    QMainWindow main;
    QMainWindow second;
    // main is declared above, so it is built first and destroyed after dialog; the dialog leaves
    // main's children as it goes, and main never deletes a member.
    QDialog dialog{&main};
    QWidget plain;
};

// A nullptr clears the active window, so a case can show windows with none of them active.
void activate(QWidget* window) {
    QCoreApplication::processEvents(); // what showing queued, before the active window is set by hand
    QApplication::setActiveWindow(window);
}

} // namespace

class TestDialogParent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The modal dialog on screen, else the active window, else a visible main window, else none.
    void opensOverTheRightWindow() {
        // expected takes the Windows, because the windows' addresses exist only once each case has
        // made its own.
        struct Case {
            const char* name;
            std::function<void(Windows&)> arrange;
            std::function<QWidget*(Windows&)> expected;
        };
        // Shared expectations for the rows that want no parent, the first main window or the
        // dialog.
        const auto none = [](Windows&) -> QWidget* { return nullptr; };
        const auto main = [](Windows& w) -> QWidget* { return &w.main; };
        const auto dialog = [](Windows& w) -> QWidget* { return &w.dialog; };
        const Case cases[] = {
            {"no window shown", [](Windows&) { activate(nullptr); }, none},
            {"main window shown, none active",
             [](Windows& w) {
                 w.main.show();
                 activate(nullptr);
             },
             main},
            {"main window active",
             [](Windows& w) {
                 w.main.show();
                 activate(&w.main);
             },
             main},
            {"only the second main window shown",
             [](Windows& w) {
                 w.second.show();
                 activate(nullptr);
             },
             [](Windows& w) -> QWidget* { return &w.second; }},
            {"a window that is no main window, not active",
             [](Windows& w) {
                 w.plain.show();
                 activate(nullptr);
             },
             none},
            {"another window active over the main window",
             [](Windows& w) {
                 w.main.show();
                 w.plain.show();
                 activate(&w.plain);
             },
             [](Windows& w) -> QWidget* { return &w.plain; }},
            {"modal dialog shown, main window active",
             [](Windows& w) {
                 w.main.show();
                 // Modality is set before show, as Qt applies a change to a window that is already
                 // visible only when it is next shown.
                 w.dialog.setWindowModality(Qt::ApplicationModal);
                 w.dialog.show();
                 activate(&w.main);
             },
             dialog},
            {"modal dialog hidden again",
             [](Windows& w) {
                 w.main.show();
                 w.dialog.setWindowModality(Qt::ApplicationModal);
                 w.dialog.show();
                 // Once hidden, the modal dialog no longer counts, and the shown main window
                 // answers.
                 w.dialog.hide();
                 activate(nullptr);
             },
             main},
            {"modeless dialog shown, main window active",
             [](Windows& w) {
                 w.main.show();
                 // Without modality the shown dialog does not win; the active main window does.
                 w.dialog.show();
                 activate(&w.main);
             },
             main},
        };
        for (const Case& c : cases) {
            // A fresh set per case, so no case inherits another's shown or active windows.
            auto windows = std::make_unique<Windows>();
            c.arrange(*windows);
            QWidget* parent = platform::DialogParent();
            QWidget* expected = c.expected(*windows);
            QVERIFY2(parent == expected, c.name);
            // Deleting the windows and then processing events lets the window system settle before
            // the next case shows anything.
            windows.reset();
            QCoreApplication::processEvents();
        }
    }
};

VELANTRY_TEST_MAIN(TestDialogParent)
#include "tst_dialog_parent.moc"
