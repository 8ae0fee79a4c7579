#include "exchange/ExportRun.h"
#include "platform/Clock.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "support/Builders.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

// The names the export windows offer in the real save dialog, and the files written under them.
class TestExportNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        FileTypes::_Initialize();
        FileSystem::GetAppDataItems();
    }
    void init() {
        Module1::ResetState();
        platform::Clock::SetFixedNow(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    }
    void cleanup() { platform::Clock::SetFixedNow(std::nullopt); }

    // A stored client whose name holds a line break, a control character or a format character (an older
    // file, an import or a paste can hold one): the tests export offers the name with each break and
    // control character as one blank and without the format characters, as the name box shows it, and
    // Return writes the file of that name and no other. The stored name keeps its text.
    void testsExportOffersTheNameAsShown_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("LF") << "Ann\nMarie"
                            << "Ann Marie Lee - Tests (2024-03-05).moa";
        QTest::newRow("CR LF") << "Ann\r\nMarie"
                               << "Ann Marie Lee - Tests (2024-03-05).moa";
        QTest::newRow("paragraph separator")
            << QString("Ann\u2029Marie") << "Ann Marie Lee - Tests (2024-03-05).moa";
        // The system reads a name only up to a U+0000: the file written would have been the user's "Ann".
        QTest::newRow("U+0000") << QString("Ann") + QChar(u'\0') + "x"
                                << "Ann x Lee - Tests (2024-03-05).moa";
        QTest::newRow("tab and U+0085")
            << QString("Ann\tMarie\u0085") << "Ann Marie  Lee - Tests (2024-03-05).moa";
        // Shown as "Ann Lee - Tests (2024-03-05).moa" with its end backwards.
        QTest::newRow("right-to-left override") << QString("Ann\u202E") << "Ann Lee - Tests (2024-03-05).moa";
        // Looks like the name without it.
        QTest::newRow("zero-width space") << QString("An\u200Bn") << "Ann Lee - Tests (2024-03-05).moa";
        QTest::newRow("tag outside the basic plane")
            << QString("Ann\U000E0041") << "Ann Lee - Tests (2024-03-05).moa";
    }
    void testsExportOffersTheNameAsShown() {
        QFETCH(QString, first);
        QFETCH(QString, suggested);
        const auto client = testenv::MakeClient(
            first, "Lee", {testenv::MakeTest(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 6.4f)});
        Module1::Subjects = {client};
        QTemporaryDir dir;
        // A file of the user's beside the export, named as the name's first part.
        const QByteArray own("the user's own notes\n");
        QVERIFY(testenv::WriteFile(dir.filePath("Ann"), own));
        const testenv::RealFileDialogs realDialogs(dir.path());
        testenv::MessageBoxRecorder boxes;
        QStringList seen;
        ExportRun::Result result = ExportRun::Result::NothingChosen;
        QVERIFY(testenv::DriveModal<QFileDialog>(
            [&] {
                result = ExportRun::ExportTests(*client, {{0, true}}, false);
            },
            [&](QFileDialog* dialog) { seen = testenv::ReturnOnTheName(dialog, true); }));
        QCOMPARE(seen, (QStringList{suggested, QString()}));
        QCOMPARE(result, ExportRun::Result::Written);
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("Ann"), suggested}));
        QCOMPARE(testenv::ReadFile(dir.filePath("Ann")), own);
        QVERIFY(!testenv::ReadFile(dir.filePath(suggested)).isEmpty());
        QCOMPARE(client->FName, first);
    }
};

VELANTRY_TEST_MAIN(TestExportNames)
#include "tst_exportnames.moc"
