#include "exchange/ExportRun.h"
#include "pages/ReportFiles.h"
#include "platform/Paths.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

class TestReportFiles : public QObject {
    Q_OBJECT

    QTemporaryDir mContents;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QDir(mContents.path()).mkpath(QStringLiteral("Resources")));
        platform::Paths::SetOverride(platform::Paths::Location::Contents, mContents.path());
    }
    void init() { ReportFiles::ForgetTemplates(); }

    // Read once per run, as UTF-8: a later change of the file is not seen, and a template that was
    // missing at the first call stays missing.
    void templateReadOncePerRun() {
        const QString resources = mContents.path() + QStringLiteral("/Resources/");
        QVERIFY(testenv::WriteFile(resources + "T.htm", "<p>Zoë – ✓</p>"));
        QCOMPARE(ReportFiles::Template("T.htm"), std::optional<QString>(QString::fromUtf8("<p>Zoë – ✓</p>")));
        QVERIFY(testenv::WriteFile(resources + "T.htm", "changed"));
        QCOMPARE(ReportFiles::Template("T.htm"), std::optional<QString>(QString::fromUtf8("<p>Zoë – ✓</p>")));

        QCOMPARE(ReportFiles::Template("Late.htm"), std::nullopt);
        QVERIFY(testenv::WriteFile(resources + "Late.htm", "now here"));
        QCOMPARE(ReportFiles::Template("Late.htm"), std::nullopt);

        // An empty file is a template (an empty one), not a missing one.
        QVERIFY(testenv::WriteFile(resources + "Empty.htm", ""));
        QCOMPARE(ReportFiles::Template("Empty.htm"), std::optional<QString>(QString()));
        QVERIFY(ReportFiles::MissingTemplateMessage("Late.htm").contains("'Late.htm'"));
    }

    // Writes are judged by their result: a page or picture that cannot be written reports false and
    // leaves an older file of that name untouched.
    void writesReportTheirResult() {
        QTemporaryDir dir;
        const QString page = dir.filePath("page.htm");
        QVERIFY(ReportFiles::WritePage(page, QString::fromUtf8("<p>é</p>")));
        QCOMPARE(testenv::ReadFile(page), QByteArray("<p>\xC3\xA9</p>"));

        const QString inTheWay = dir.filePath("folder.htm");
        QVERIFY(QDir().mkdir(inTheWay));
        QVERIFY(!ReportFiles::WritePage(inTheWay, "x"));
        QVERIFY(!ReportFiles::WritePage(dir.filePath("no/such/folder/p.htm"), "x"));
        QVERIFY(!ReportFiles::WritePage(QString(), "x"));

        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString png = dir.filePath("p.png");
        QVERIFY(ReportFiles::WritePng(png, picture));
        QCOMPARE(QImage(png).size(), QSize(4, 3));
        QVERIFY(!ReportFiles::WritePng(inTheWay, picture));
        QVERIFY(!ReportFiles::WritePng(dir.filePath("q.png"), QImage()));
        QVERIFY(!QFile::exists(dir.filePath("q.png")));

        // The private temporary folder holds the temporary pages.
        const QString temporary = ReportFiles::TemporaryPath("QZSubject.htm");
        QCOMPARE(QFileInfo(temporary).fileName(), QString("QZSubject.htm"));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(QFileInfo(temporary).path()).permissions() & others, QFileDevice::Permissions());
    }

    void printAndSavedCopy_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("prints"); // how many times Print ran before the save
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("saved");
        const QString tag = "<body onselectstart='return false' onload='//<!-- PRINTNOW -->'>";
        QTest::newRow("never printed") << tag + "x" << 0 << tag + "x"
                                       << "<body>x";
        QTest::newRow("printed") << tag + "x" << 1
                                 << "<body onselectstart='return false' onload='window.print();'>x"
                                 << "<body>x";
        QTest::newRow("printed twice")
            << tag + "x" << 2 << "<body onselectstart='return false' onload='window.print();'>x"
            << "<body>x";
        // Only the first occurrences change: a later marker or call in the page stays.
        QTest::newRow("later copies stay") << tag + "//<!-- PRINTNOW -->window.print();" << 1
                                           << "<body onselectstart='return false' onload='window.print();'>"
                                              "//<!-- PRINTNOW -->window.print();"
                                           << "<body>//<!-- PRINTNOW -->window.print();";
        // A page whose body tag differs keeps it, with the marker restored.
        QTest::newRow("other body tag")
            << "<body onload='//<!-- PRINTNOW -->'>" << 1 << "<body onload='window.print();'>"
            << "<body onload='//<!-- PRINTNOW -->'>";
    }
    void printAndSavedCopy() {
        QFETCH(QString, page);
        QFETCH(int, prints);
        QFETCH(QString, printed);
        QFETCH(QString, saved);
        const QString tag = "<body onselectstart='return false' onload='//<!-- PRINTNOW -->'>";
        for (int i = 0; i < prints; ++i)
            ReportFiles::ArmPrint(page);
        if (prints > 0)
            QCOMPARE(page, printed);
        QCOMPARE(ReportFiles::SavedPage(page, tag), saved);
    }

    void fileNames_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "/d/report"
                                   << "/d/report.htm";
        QTest::newRow(".htm") << "/d/report.htm"
                              << "/d/report.htm";
        QTest::newRow(".html") << "/d/report.html"
                               << "/d/report.html";
        QTest::newRow("capitals") << "/d/REPORT.HTM"
                                  << "/d/REPORT.HTM";
        QTest::newRow("mixed") << "/d/r.HtMl"
                               << "/d/r.HtMl";
        QTest::newRow("other suffix") << "/d/report.txt"
                                      << "/d/report.txt.htm";
        QTest::newRow("html without point") << "/d/myhtml"
                                            << "/d/myhtml.htm";
    }
    void fileNames() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(ReportFiles::PageFilePath(chosen), written);
    }

    // What the save dialog is offered for a name built from a client's: as the one-line name box shows
    // it, each line break one blank, and "/" (a folder) as "-". Characters outside the Basic Multilingual
    // Plane stay whole.
    void suggestedName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("slash") << "Client Data for A/B Smith (2024-03-05).html"
                               << "Client Data for A-B Smith (2024-03-05).html";
        QTest::newRow("two slashes") << "a//b"
                                     << "a--b";
        QTest::newRow("LF") << "Client Data for Ann\nMarie Lee (2024-03-05).html"
                            << "Client Data for Ann Marie Lee (2024-03-05).html";
        QTest::newRow("CR") << "Ann\rMarie.html"
                            << "Ann Marie.html";
        QTest::newRow("CR LF is one break") << "Ann\r\nMarie.html"
                                            << "Ann Marie.html";
        QTest::newRow("LF CR is two") << "Ann\n\rMarie.html"
                                      << "Ann  Marie.html";
        QTest::newRow("line separator") << QString("Ann\u2028Marie.html") << "Ann Marie.html";
        QTest::newRow("paragraph separator") << QString("Ann\u2029Marie.html") << "Ann Marie.html";
        QTest::newRow("break at the end, slash after it") << "Ann\r\n/Lee.html"
                                                          << "Ann -Lee.html";
        // Every control character is one space: the system would end the name at a U+0000, and a tab or
        // U+0085 shows as nothing in the name box.
        QTest::newRow("U+0000") << QString("Client Data for Ann") + QChar(u'\0') + "x Lee.html"
                                << "Client Data for Ann x Lee.html";
        QTest::newRow("C0, DEL and C1 controls")
            << QString("a\u0001b\tc\u001Fd\u007Fe\u0085f\u009Fg") << "a b c d e f g";
        // Format characters (category Cf) are left out: they show as nothing, or turn the end of the name
        // around ("X<U+202E>y.html" shows as "Xlmth.y"), so that two names that look the same would differ.
        QTest::newRow("right-to-left override") << QString("Client Data for X\u202Ey (2024-03-05).html")
                                                << "Client Data for Xy (2024-03-05).html";
        QTest::newRow("zero-width space, byte order mark") << QString("X\u200By\uFEFFz.html") << "Xyz.html";
        QTest::newRow("isolates, direction marks, word joiner")
            << QString("\u2066Ann\u2069 \u200ELee\u200F\u2060.html") << "Ann Lee.html";
        // U+00AD shows only where a line wraps, never in a file name; the no-break space is a space.
        QTest::newRow("no-break space stays, soft hyphen goes")
            << QString("a\u00A0b\u00ADc") << QString("a\u00A0bc");
        // Each whole, never half of its surrogate pair.
        QTest::newRow("outside the basic plane: tag, musical beam, Kaithi number sign")
            << QString("Ann\U000E0041\U0001D173\U000110BDLee.html") << "AnnLee.html";
        QTest::newRow("between CR and LF, still one break")
            << QString("Ann\r\u200B\nMarie.html") << "Ann Marie.html";
        QTest::newRow("nothing but format characters") << QString("\u202E\U000E0041\uFEFF") << QString();
        QTest::newRow("emoji") << QString::fromUtf8("Chart for Smith, Annabelle😀xy (2024-03-02).html")
                               << QString::fromUtf8("Chart for Smith, Annabelle😀xy (2024-03-02).html");
    }
    void suggestedName() {
        QFETCH(QString, name);
        QFETCH(QString, suggested);
        QCOMPARE(ReportFiles::SuggestedFileName(name), suggested);
    }

    // The tests export's suggestion holds the client's name as the box shows it: the override would have
    // shown " - Tests (...).moa" backwards.
    void suggestedExportName() {
        const QDateTime day(QDate(2024, 3, 5), QTime(23, 59));
        QCOMPARE(ExportRun::SuggestedTestsName("Ann\r\nMarie Lee", day),
                 QString("Ann Marie Lee - Tests (2024-03-05).moa"));
        QCOMPARE(ExportRun::SuggestedTestsName("Lee, Ann\u2028Marie/Bo", day),
                 QString("Lee, Ann Marie-Bo - Tests (2024-03-05).moa"));
        QCOMPARE(ExportRun::SuggestedTestsName(QString("Ann") + QChar(u'\0') + "x\tLee", day),
                 QString("Ann x Lee - Tests (2024-03-05).moa"));
        QCOMPARE(ExportRun::SuggestedTestsName(QString("Ann\u200B Lee\u202E"), day),
                 QString("Ann Lee - Tests (2024-03-05).moa"));
    }
};

VELANTRY_TEST_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"
