/*
 * Tests the help launcher: InitHelpFiles locates the Help folder under the Contents location and
 * reports a missing folder or index in a message box, and LaunchHelpFile opens a page as a file
 * URL or reports it as missing. Message boxes are captured by a MessageBoxRecorder, and the URLs
 * opened are read back from testenv::OpenedUrls. The init step resets module state, those URLs and
 * HelpSystem::HelpFolder. The cleanup step restores the Contents path, which some tests point at a
 * temporary folder. The shipped-page tests use the build's real Help folder, while the others
 * build their own folders.
 */
#include "app/HelpSystem.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// The tests compare these texts exactly, so a change in the program's wording must be made here as
// well.
const QString kMissingFolder = QStringLiteral("Could not locate Help files. Please contact the developers.");
const QString kMissingIndex =
    QStringLiteral("Could not locate Help file index. Please contact the developers.");

// Builds the expected report for a page that cannot be opened; the name is inserted as given, so
// an empty name gives "The help file ''…".
QString missingPage(const QString& name) {
    return QStringLiteral("The help file '") + name +
           QStringLiteral(
               "' was attempted to launch but could not be found. You should consider reinstalling "
               "the software.");
}
} // namespace

class TestHelpSystem : public QObject {
    Q_OBJECT

    QString mBuildContents;

private Q_SLOTS:
    // Saves the build's Contents path once, before any test overrides it, so that cleanup can put
    // it back.
    void initTestCase() { mBuildContents = platform::Paths::Get(platform::Paths::Location::Contents); }
    void init() {
        Module1::ResetState();
        testenv::OpenedUrls().clear();
        // Clearing the folder makes each test depend on its own InitHelpFiles call, not on one
        // from an earlier test.
        HelpSystem::HelpFolder.clear();
    }
    // Cleanup runs even after a failed check, so a test that pointed Contents at a temporary
    // folder cannot leave later tests looking there.
    void cleanup() { platform::Paths::SetOverride(platform::Paths::Location::Contents, mBuildContents); }

    // The pages the program ships: the index and one per dialog, each a titled HTML page.
    void shippedPages_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"index.htm", "w_subdata.htm", "w_testdata.htm", "w_subprint.htm", "w_contactprint.htm",
              "w_selchart.htm", "w_chart.htm", "w_import_sub.htm", "w_import_test.htm", "w_export_sub.htm",
              "w_export_test.htm", "w_mailinglist.htm", "w_questionnaire.htm"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void shippedPages() {
        QFETCH(QString, name);
        testenv::MessageBoxRecorder boxes;
        // Initialisation must succeed first, since LaunchHelpFile builds the page path from the
        // folder it found.
        QVERIFY(HelpSystem::InitHelpFiles());
        HelpSystem::LaunchHelpFile(name);
        // On failure, the recorded message texts are joined with '|' to form the failure message.
        QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        QCOMPARE(testenv::OpenedUrls().size(), 1);
        const QUrl url = testenv::OpenedUrls().constFirst();
        QCOMPARE(url.scheme(), QStringLiteral("file"));
        QCOMPARE(QFileInfo(url.toLocalFile()).fileName(), name);
        QFile page(url.toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QRegularExpression(QStringLiteral("<title>[^<]+</title>"))));
        // Every link between the pages leads to a page that exists.
        const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        // Each href is joined to HelpFolder as a relative path, so an absolute or external link
        // fails this check.
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFileInfo::exists(HelpSystem::HelpFolder + QLatin1Char('/') + target),
                     qPrintable(target));
        }
    }

    // Missing pages and names that are not plain file names are reported with the page's name and open
    // nothing; the launcher returns normally.
    void refusedPages_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("w_nothing.htm");
        QTest::newRow("empty") << QString();
        QTest::newRow("parent folder") << QStringLiteral("../blank.htm");
        QTest::newRow("absolute") << (QDir::tempPath() + QStringLiteral("/x.htm"));
        QTest::newRow("dot dot") << QStringLiteral("..");
    }
    void refusedPages() {
        QFETCH(QString, name);
        testenv::MessageBoxRecorder boxes;
        // The result is not checked, because the refusal depends on the name alone.
        HelpSystem::InitHelpFiles();
        HelpSystem::LaunchHelpFile(name);
        // Exactly one message, naming the page as it was passed in, such as "../blank.htm", not a
        // resolved path.
        QCOMPARE(boxes.texts(), QStringList{missingPage(name)});
        QCOMPARE(boxes.calls().constFirst().style, 48);
        QCOMPARE(boxes.calls().constFirst().title, QStringLiteral("Error"));
        QVERIFY(testenv::OpenedUrls().isEmpty());
    }

    void missingHelpFolder() {
        QTemporaryDir contents;
        // Contents now points at an empty temporary folder, so no Help subfolder exists.
        platform::Paths::SetOverride(platform::Paths::Location::Contents, contents.path());
        testenv::MessageBoxRecorder boxes;
        // Failure is returned and reported once, with a style and title (16, "Error!") that differ
        // from the missing-page report (48, "Error").
        QVERIFY(!HelpSystem::InitHelpFiles());
        QCOMPARE(boxes.texts(), QStringList{kMissingFolder});
        QCOMPARE(boxes.calls().constFirst().style, 16);
        QCOMPARE(boxes.calls().constFirst().title, QStringLiteral("Error!"));
        boxes.clear();
        // After a failed initialisation, a launch still reports the page as missing and opens
        // nothing.
        HelpSystem::LaunchHelpFile(QStringLiteral("index.htm"));
        QCOMPARE(boxes.texts(), QStringList{missingPage(QStringLiteral("index.htm"))});
        QVERIFY(testenv::OpenedUrls().isEmpty());

        // A file named "Help" is no help folder either.
        QVERIFY(testenv::WriteFile(contents.path() + QStringLiteral("/Help"), "<html></html>"));
        boxes.clear();
        // The folder check requires a directory, so the plain file named Help is not accepted.
        QVERIFY(!HelpSystem::InitHelpFiles());
        QCOMPARE(boxes.texts(), QStringList{kMissingFolder});
    }

    // Without the index the program starts normally and the other pages still open; a page added while
    // the program runs is found.
    void folderWithoutIndex() {
        QTemporaryDir contents;
        QVERIFY(QDir().mkpath(contents.path() + QStringLiteral("/Help")));
        QVERIFY(testenv::WriteFile(contents.path() + QStringLiteral("/Help/w_chart.htm"), "<html></html>"));
        platform::Paths::SetOverride(platform::Paths::Location::Contents, contents.path());
        testenv::MessageBoxRecorder boxes;
        // A missing index is reported but is not fatal: initialisation still returns true.
        QVERIFY(HelpSystem::InitHelpFiles());
        QCOMPARE(boxes.texts(), QStringList{kMissingIndex});
        boxes.clear();
        HelpSystem::LaunchHelpFile(QStringLiteral("w_chart.htm"));
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(testenv::OpenedUrls().size(), 1);
        HelpSystem::LaunchHelpFile(QStringLiteral("index.htm"));
        QCOMPARE(boxes.texts(), QStringList{missingPage(QStringLiteral("index.htm"))});
        // The index written after initialisation is found on the next launch, so the page's
        // existence is checked at launch time.
        QVERIFY(testenv::WriteFile(contents.path() + QStringLiteral("/Help/index.htm"), "<html></html>"));
        HelpSystem::LaunchHelpFile(QStringLiteral("index.htm"));
        QCOMPARE(testenv::OpenedUrls().size(), 2);
    }
};

// The moc include below is needed because Q_OBJECT is declared in this .cpp file.
VELANTRY_TEST_MAIN(TestHelpSystem)
#include "tst_helpsystem.moc"
