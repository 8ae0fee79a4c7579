// A test on X11 runs on an X server of its own and reaches no session bus. tst_test_home runs this
// program as CTest runs it, to its end and ended at its time limit, and looks at what it leaves behind.
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

// Set by tst_test_home when it ends this program itself.
constexpr char WaitVariable[] = "VELANTRY_TEST_WAIT_TO_BE_ENDED";

// A window with a box that takes the focus, as the tests of drags show theirs.
bool showWindow(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    layout->addWidget(box);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    box->setFocus();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class TestOwnDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aWindowIsShownOnTheTestsOwnServer() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The key to the server lies in the test's home folder.
        QCOMPARE(QFileInfo(qEnvironmentVariable("XAUTHORITY")).absolutePath(), testenv::HomeFolder());
        QWidget window;
        QVERIFY(showWindow(window));
    }

    // With a window shown, until the program is ended; skips itself unless tst_test_home runs it.
    void staysUntilEnded() {
        if (!qEnvironmentVariableIsSet(WaitVariable))
            QSKIP("Runs only when tst_test_home ends this program itself.");
        QWidget window;
        QVERIFY(showWindow(window));
        std::printf("ready\n");
        std::fflush(stdout);
        QTest::qWait(60000);
    }
};

VELANTRY_TEST_MAIN(TestOwnDisplay)
#include "tst_own_display.moc"
