#include "platform/MessageBox.h"
#include "platform/WidgetsBackend.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QMessageBox>

class TestWidgetsBackend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { platform::InstallWidgetsBackend(); }

    // A box without a title shows none, not the application's name (which Qt puts in place of an empty
    // title); a given title is shown as it is. The text stays plain text.
    void messageBoxTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no title") << QString() << QStringLiteral(" ");
        QTest::newRow("title") << QStringLiteral("Caution") << QStringLiteral("Caution");
    }
    void messageBoxTitle() {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QString seenTitle;
        Qt::TextFormat seenFormat = Qt::AutoText;
        int answer = 0;
        const bool ran = testenv::DriveModal<QMessageBox>(
            [&] { answer = platform::MsgBox(QStringLiteral("<b>Hi</b>"), platform::StyleOK, title); },
            [&](QMessageBox* box) {
                seenTitle = box->windowTitle();
                seenFormat = box->textFormat();
                box->button(QMessageBox::Ok)->click();
            });
        QVERIFY(ran);
        QCOMPARE(seenTitle, shown);
        QCOMPARE(seenFormat, Qt::PlainText);
        QCOMPARE(answer, int(platform::AnswerOK));
    }
};

VELANTRY_TEST_MAIN(TestWidgetsBackend)
#include "tst_widgets_backend.moc"
