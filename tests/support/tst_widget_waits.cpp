// The tests' own helpers that wait on widgets the program may delete meanwhile: a widget that goes away
// during the wait fails the row, saying so, and never crashes the test program.
#include "support/EditActions.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

class TestWidgetWaits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A box closed by the program while its context menu opens takes the menu with it, before the menu is
    // on screen: the helper answers that no menu showed, and a warning names the menu that went away.
    // Before, the helper waited through a plain pointer to the menu and crashed.
    void contextMenuWhoseBoxGoesAway() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QPointer<QLineEdit> box = new QLineEdit(&window);
        layout->addWidget(box);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();

        QTimer::singleShot(0, &window, [box] { delete box.data(); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QMenu.* went away")));
        QVERIFY(!testenv::OpenContextMenu(box));
        QVERIFY(!box);
        QVERIFY(!QApplication::activePopupWidget());
    }
};

VELANTRY_TEST_MAIN(TestWidgetWaits)
#include "tst_widget_waits.moc"
