#include "platform/FileDialogs.h"
#include "platform/WidgetsBackend.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

// The real save dialog, typed into as a user would: a name that must end in one of the kept endings gets
// the default suffix through the dialog, replacing an existing file of the final name is asked about,
// and the answer is the file the dialog accepted.
class TestSaveDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { platform::InstallWidgetsBackend(); }

    void endings_data() {
        QTest::addColumn<QString>("suffix"); // "moa": exchange files; "htm": saved pages
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("written"); // empty: the dialog did not accept
        QTest::addColumn<QString>("asked");   // the file the replace question named, if any
        QTest::newRow("new name gets the ending") << "moa"
                                                  << "fresh" << true << "fresh.moa"
                                                  << "";
        QTest::newRow("other extension gets it too") << "moa"
                                                     << "new.txt" << true << "new.txt.moa"
                                                     << "";
        QTest::newRow("existing final name asked, replaced") << "moa"
                                                             << "old.txt" << true << "old.txt.moa"
                                                             << "old.txt.moa";
        QTest::newRow("existing final name asked, kept") << "moa"
                                                         << "old.txt" << false << ""
                                                         << "old.txt.moa";
        QTest::newRow("ending in another case is kept") << "moa"
                                                        << "CASE.MOA" << true << "CASE.MOA"
                                                        << "CASE.MOA";
        // A page: a text file of the typed name is not what is written, and is not asked about.
        QTest::newRow("page over a text file's name") << "htm"
                                                      << "notes.txt" << true << "notes.txt.htm"
                                                      << "";
        QTest::newRow("page, existing final name asked") << "htm"
                                                         << "old.txt" << true << "old.txt.htm"
                                                         << "old.txt.htm";
        QTest::newRow("page, new name") << "htm"
                                        << "fresh" << true << "fresh.htm"
                                        << "";
        QTest::newRow("page, .html kept") << "htm"
                                          << "Page.HTML" << true << "Page.HTML"
                                          << "Page.HTML";
    }
    void endings() {
        QFETCH(QString, suffix);
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QFETCH(QString, asked);
        QTemporaryDir folder;
        for (const char* existing :
             {"old.txt.moa", "CASE.MOA", "old.txt", "old.txt.htm", "notes.txt", "Page.HTML"}) {
            QFile file(folder.filePath(QString::fromLatin1(existing)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const bool page = suffix == QStringLiteral("htm");
        QString result;
        const QString question = testenv::TypeIntoFileDialog(
            [&] {
                result = platform::GetSaveFileName(
                    page ? QStringLiteral("HTML Document (*.htm *.html)")
                         : QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"),
                    folder.path(), page ? QStringLiteral("suggested.htm") : QStringLiteral("suggested.moa"),
                    suffix,
                    page ? QStringList{QStringLiteral(".htm"), QStringLiteral(".html")}
                         : QStringList{QStringLiteral(".moa")});
            },
            typed, replace);
        QCOMPARE(result, written.isEmpty() ? QString() : folder.filePath(written));
        if (asked.isEmpty())
            QCOMPARE(question, QString());
        else
            QVERIFY2(question.startsWith(asked + QStringLiteral(" already exists")), qPrintable(question));
    }

    // The answer is the file the dialog accepted, after its question about replacing it: emptying the
    // dialog's name box afterwards, before it returns, changes nothing (a second look at the dialog would
    // find only its folder, and a caller would add ".moa" to that).
    void answerIsTheAcceptedFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("new file") << "fresh"
                                  << "fresh.moa";
        QTest::newRow("replaced file") << "old.moa"
                                       << "old.moa";
    }
    void answerIsTheAcceptedFile() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir folder;
        QFile old(folder.filePath(QStringLiteral("old.moa")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        QString result = QStringLiteral("(not answered)");
        testenv::TypeIntoFileDialog(
            [&] {
                result = platform::GetSaveFileName(QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"),
                                                   folder.path(), QStringLiteral("suggested.moa"),
                                                   QStringLiteral("moa"), {QStringLiteral(".moa")});
            },
            typed, true,
            [](QFileDialog* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
            });
        QCOMPARE(result, folder.filePath(written));
    }

    // A dialog that answers with a folder was not given a file: that is a cancelled dialog, for open and
    // save dialogs alike.
    void folderAnswerIsCancelled() {
        QTemporaryDir folder;
        const auto previous =
            platform::SetFileDialogHandler([&](const platform::FileDialogCall&) { return folder.path(); });
        QCOMPARE(platform::GetSaveFileName(QString(), QString(), QString(), QStringLiteral("moa"),
                                           {QStringLiteral(".moa")}),
                 QString());
        QCOMPARE(platform::GetOpenFileName(QString()), QString());
        platform::SetFileDialogHandler(
            [&](const platform::FileDialogCall&) { return folder.filePath("file"); });
        QCOMPARE(platform::GetSaveFileName(QString(), QString(), QString(), QString()),
                 folder.filePath("file"));
        platform::SetFileDialogHandler(previous);
    }
};

VELANTRY_TEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
