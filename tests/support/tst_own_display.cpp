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

    // A server that looks for a free display by the lock files in the system's temporary folder, as a
    // desktop's X server does from :0 and `xvfb-run -a` from :99, can take the one it finds while this
    // test runs: the test's own server, which writes no lock file, is not on it. (Another program's server
    // that writes none either may be; that is not this test's to judge.)
    void aDisplayFreeByItsLockFileIsNotTheTests_data() {
        QTest::addColumn<int>("first");
        QTest::newRow("a desktop's, from :0") << 0;
        QTest::newRow("xvfb-run -a, from :99") << 99;
    }
    void aDisplayFreeByItsLockFileIsNotTheTests() {
        QFETCH(int, first);
        int display = first;
        while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            ++display;
        QVERIFY2(qEnvironmentVariable("DISPLAY") != QStringLiteral(":%1").arg(display),
                 qPrintable(QStringLiteral("the test's own server is on :%1").arg(display)));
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
