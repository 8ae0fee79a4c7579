#include "platform/FileDialogs.h"
#include "platform/WidgetsBackend.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <functional>

// The real save dialog, typed into as a user would: a name that must end in ".moa" gets the ending
// through the dialog, and replacing an existing file of the final name is asked about.
class TestSaveDialog : public QObject {
    Q_OBJECT

    // Opens the save dialog through `open`, types `typed` into it and presses Return; answers a question
    // about replacing with `replace`, noting its text. A dialog still open afterwards is closed.
    static void typeIntoDialog(const std::function<void()>& open, const QString& typed, bool replace,
                               QString* question) {
        testenv::DriveModal<QFileDialog>(open, [=](QFileDialog* dialog) {
            QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            // The completer would offer "old.txt.moa" for "old.txt" and take the Return itself.
            name->setCompleter(nullptr);
            name->setFocus();
            name->setText(typed);
            testenv::DriveModal<QMessageBox>(
                [name] { QTest::keyClick(name, Qt::Key_Return); },
                [=](QMessageBox* box) {
                    *question = box->text();
                    box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                });
        });
    }

private Q_SLOTS:
    void initTestCase() { platform::InstallWidgetsBackend(); }

    void endings_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("written"); // empty: the dialog did not accept
        QTest::addColumn<QString>("asked");   // the file the replace question named, if any
        QTest::newRow("new name gets the ending") << "fresh" << true << "fresh.moa"
                                                  << "";
        QTest::newRow("other extension gets it too") << "new.txt" << true << "new.txt.moa"
                                                     << "";
        QTest::newRow("existing final name asked, replaced") << "old.txt" << true << "old.txt.moa"
                                                             << "old.txt.moa";
        QTest::newRow("existing final name asked, kept") << "old.txt" << false << ""
                                                         << "old.txt.moa";
        QTest::newRow("ending in another case is kept") << "CASE.MOA" << true << "CASE.MOA"
                                                        << "CASE.MOA";
    }
    void endings() {
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QFETCH(QString, asked);
        QTemporaryDir folder;
        for (const char* existing : {"old.txt.moa", "CASE.MOA", "old.txt"}) {
            QFile file(folder.filePath(QString::fromLatin1(existing)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString question;
        QString result;
        typeIntoDialog(
            [&] {
                result = platform::GetSaveFileName(QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"),
                                                   folder.path(), QStringLiteral("suggested.moa"),
                                                   QStringLiteral("moa"), {QStringLiteral(".moa")});
            },
            typed, replace, &question);
        QCOMPARE(result, written.isEmpty() ? QString() : folder.filePath(written));
        if (asked.isEmpty())
            QCOMPARE(question, QString());
        else
            QVERIFY2(question.startsWith(asked + QStringLiteral(" already exists")), qPrintable(question));
    }
};

VELANTRY_TEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
