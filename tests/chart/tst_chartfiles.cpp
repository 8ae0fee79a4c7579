#include "chart/ChartFiles.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestChartFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pictureName_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("picture");
        QTest::newRow("stops after step 3") << "Chart for Abcd, Ef (2020-01-02).html"
                                            << "chart_for_abcd_ef_20200102.png";
        QTest::newRow("stops after step 2") << "Chart for Abc, De (2020-01-02).html"
                                            << "chart_for_abc_de_2020-01-02.png";
        QTest::newRow("steps 5 and 6") << "Quarterly summary for the whole family.htm"
                                       << "quarterlysumm_hewholefamily.png";
        QTest::newRow("step 4 leaves a capital C") << "Chart for Abcdefgh Ijk (2020-01-02).htm"
                                                   << "Chart_abcdefgh_ijk_20200102.png";
        QTest::newRow("step 5 lowers it again") << "Chart for Jo Ann Smithers-Longname (2021-12-31).htm"
                                                << "chartjoannsmi_gname20211231.png";
        QTest::newRow("short name keeps its case") << "Report.htm"
                                                   << "Report.png";
        QTest::newRow("no suffix") << "Report"
                                   << "Report.png";
        QTest::newRow("suffix in capitals") << "My Chart.HTML"
                                            << "My_Chart.png";
        QTest::newRow("html without a point") << "myhtml"
                                              << "m.png";
        QTest::newRow("27 characters stay") << QString(27, 'A') + ".htm" << QString(27, 'A') + ".png";
        QTest::newRow("28 characters shortened")
            << QString(28, 'A') + ".htm" << QString(13, 'a') + "_" + QString(13, 'a') + ".png";
        QTest::newRow("empty stem") << ".htm"
                                    << "chart.png";
        QTest::newRow("nothing but the suffix") << "html"
                                                << "chart.png";
        // A cut never splits a character outside the basic plane.
        QTest::newRow("astral characters")
            << QString::fromUtf8("😀").repeated(30) + ".htm"
            << QString::fromUtf8("😀").repeated(13) + "_" + QString::fromUtf8("😀").repeated(13) + ".png";
    }
    void pictureName() {
        QFETCH(QString, page);
        QFETCH(QString, picture);
        QCOMPARE(ChartFiles::PictureName(page), picture);
    }

    void linkPicture_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << "Report.png"
                               << "Report.png";
        QTest::newRow("apostrophe") << "O'Neil.png"
                                    << "O%27Neil.png";
        QTest::newRow("query and fragment") << "a#b?c&d%e.png"
                                            << "a%23b%3Fc%26d%25e.png";
        QTest::newRow("blank and non-ASCII") << "Zoë x.png"
                                             << "Zo%C3%AB%20x.png";
    }
    void linkPicture() {
        QFETCH(QString, picture);
        QFETCH(QString, link);
        const QString page = "<img src='QZChart.png?o=815' width='541'>QZChart.png<img src='QZChart.png'>";
        QCOMPARE(ChartFiles::LinkPicture(page, picture),
                 "<img src='" + link + "?o=815' width='541'>QZChart.png<img src='QZChart.png'>");
    }

    // The picture that an earlier chart page links: only its first image link, only one with the "?o="
    // number that our pages carry, only a plain file name beside the page.
    void linkedPicture_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("picture");
        QTest::newRow("our link")
            << "<body><img src='mine-1.png?o=4711' class=\"chart\"><img src='x.png?o=1'>"
            << "mine-1.png";
        QTest::newRow("blanks and UTF-8 decoded")
            << "<img src='Zo%C3%AB%20x%27s.png?o=2'>" << QString::fromUtf8("Zoë x's.png");
        QTest::newRow("no number: not ours") << "<img src='mine.png'>" << QString();
        QTest::newRow("another query: not ours") << "<img src='mine.png?x=1&o=2'>" << QString();
        QTest::newRow("only the first image counts")
            << "<img src='photo.jpg'><img src='mine.png?o=1'>" << QString();
        QTest::newRow("another folder") << "<img src='pics/mine.png?o=1'>" << QString();
        QTest::newRow("encoded slash") << "<img src='..%2Fmine.png?o=1'>" << QString();
        QTest::newRow("parent folder") << "<img src='..?o=1'>" << QString();
        QTest::newRow("empty name") << "<img src='?o=1'>" << QString();
        QTest::newRow("no image") << "<p>mine.png?o=1</p>" << QString();
    }
    void linkedPicture() {
        QFETCH(QString, page);
        QFETCH(QString, picture);
        QCOMPARE(ChartFiles::LinkedPicture(page), picture);
    }

    // The name the picture of a saved page takes beside it. Entries already in the folder: "f:" a file
    // of the user's, "d:" a folder, "l:" a symbolic link to a missing file, "p:" a link to the user's
    // file "photo.jpg". `replaced` is the page already at the chosen name (none when null).
    void savedPictureName_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("replaced");
        QTest::addColumn<QString>("picture");
        const QString mine = "mine.htm";
        const QByteArray linksMine = "<body>\n<img src='mine.png?o=815' width='541'>";
        const QByteArray linksMine1 = "<body>\n<img src='mine-1.png?o=815' width='541'>";
        QTest::newRow("derived name free") << mine << QStringList{} << QByteArray() << "mine.png";
        QTest::newRow("user's file") << mine << QStringList{"f:mine.png"} << QByteArray() << "mine-1.png";
        QTest::newRow("-1 taken as well")
            << mine << QStringList{"f:mine.png", "f:mine-1.png"} << QByteArray() << "mine-2.png";
        QTest::newRow("first free after a gap")
            << mine << QStringList{"f:mine.png", "f:mine-1.png", "f:mine-3.png"} << QByteArray()
            << "mine-2.png";
        QTest::newRow("folder") << mine << QStringList{"d:mine.png"} << QByteArray() << "mine-1.png";
        QTest::newRow("dangling link") << mine << QStringList{"l:mine.png"} << QByteArray() << "mine-1.png";
        QTest::newRow("replaced page's own picture")
            << mine << QStringList{"f:mine.png"} << linksMine << "mine.png";
        QTest::newRow("replaced page's -1, the user's derived name skipped")
            << mine << QStringList{"f:mine.png", "f:mine-1.png"} << linksMine1 << "mine-1.png";
        QTest::newRow("replaced page not ours")
            << mine << QStringList{"f:mine.png"} << QByteArray("<img src='mine.png' width='541'>")
            << "mine-1.png";
        QTest::newRow("replaced page links another name")
            << mine << QStringList{"f:mine.png"} << QByteArray("<img src='other.png?o=1'>") << "mine-1.png";
        // The write would go through a link to the file it points to.
        QTest::newRow("replaced page's picture now a link")
            << mine << QStringList{"p:mine.png"} << linksMine << "mine-1.png";
        QTest::newRow("replaced page's picture now a folder")
            << mine << QStringList{"d:mine.png"} << linksMine << "mine-1.png";
        QTest::newRow("percent-encoded UTF-8 link")
            << QString::fromUtf8("Zoë.htm") << QStringList{QString::fromUtf8("f:Zoë.png")}
            << QByteArray("<img src='Zo%C3%AB.png?o=3'>") << QString::fromUtf8("Zoë.png");
        QTest::newRow("blanks in the page's name")
            << QString::fromUtf8("Zoë x.html") << QStringList{QString::fromUtf8("f:Zoë_x.png")}
            << QByteArray() << QString::fromUtf8("Zoë_x-1.png");
    }
    void savedPictureName() {
        QFETCH(QString, page);
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, replaced);
        QFETCH(QString, picture);
        QTemporaryDir dir;
        QVERIFY(testenv::WriteFile(dir.filePath("photo.jpg"), "the user's photo"));
        for (const QString& entry : entries) {
            const QString path = dir.filePath(entry.mid(2));
            if (entry.startsWith("f:"))
                QVERIFY(testenv::WriteFile(path, "the user's file"));
            else if (entry.startsWith("d:"))
                QVERIFY(QDir().mkdir(path));
            else if (entry.startsWith("l:"))
                QVERIFY(QFile::link("no such file", path));
            else
                QVERIFY(QFile::link("photo.jpg", path));
        }
        if (!replaced.isNull())
            QVERIFY(testenv::WriteFile(dir.filePath(page), replaced));
        QCOMPARE(ChartFiles::SavedPictureName(dir.filePath(page)), picture);
        QCOMPARE(testenv::ReadFile(dir.filePath("photo.jpg")), QByteArray("the user's photo"));
    }

    void suggestedName() {
        QCOMPARE(ChartFiles::SuggestedName("Ann Lee", QDateTime(QDate(2020, 1, 2), QTime(23, 59))),
                 QString("Chart for Ann Lee (2020-01-02).html"));
        QCOMPARE(ChartFiles::SuggestedName("Ann Lee", std::nullopt), QString("Chart for Ann Lee ().html"));
    }
};

VELANTRY_TEST_MAIN(TestChartFiles)
#include "tst_chartfiles.moc"
