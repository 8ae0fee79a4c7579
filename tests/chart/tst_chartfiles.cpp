#include "chart/ChartFiles.h"
#include "support/Files.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <unistd.h>

namespace {
// A chart template, and a page that Save as HTML wrote from it, written out by hand: the plain body tag,
// the picture's link `link` in the image tag, the date filled in. `padding` characters in a style sheet
// lengthen the beginning of both.
QString chartTemplate(int padding = 0) {
    return "<!DOCTYPE html>\n<html><head><title>Chart</title><style>/*" + QString(padding, 'x') +
           "*/</style></head>\n"
           "<body oncontextmenu='return false' onselectstart='return false' onmousedown='return false' "
           "ondragstart='return false' onload='//<!-- PRINTNOW -->'>\n"
           "<img src='QZChart.png' class=\"chart\" width=\"541\">\n<p><!-- QZTDATE --></p>\n</body></html>\n";
}
QByteArray ours(const QByteArray& link, int padding = 0) {
    return "<!DOCTYPE html>\n<html><head><title>Chart</title><style>/*" + QByteArray(padding, 'x') +
           "*/</style></head>\n<body>\n<img src='" + link +
           "' class=\"chart\" width=\"541\">\n<p>3/1/24</p>\n</body></html>\n";
}
} // namespace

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
        // A line break in the page's name (a picked file's) is one blank, as the name box shows it.
        QTest::newRow("line feed") << "Ann\nMarie.htm"
                                   << "Ann_Marie.png";
        QTest::newRow("CR LF is one break") << "Ann\r\nMarie.htm"
                                            << "Ann_Marie.png";
        QTest::newRow("LF CR is two") << "Ann\n\rMarie.htm"
                                      << "Ann__Marie.png";
        QTest::newRow("line and paragraph separators") << QString("A\u2028B\u2029C.htm") << "A_B_C.png";
        QTest::newRow("line break in a long name") << "Chart for Ann\r\nMarie Lee (2024-03-02).html"
                                                   << "chartannmarielee20240302.png";
        // A control character is one blank too: the system would end the name at a U+0000.
        QTest::newRow("U+0000") << QString("Chart for Ann") + QChar(u'\0') + "x Lee (2024-03-02).html"
                                << "Chart_ann_x_lee_20240302.png";
        QTest::newRow("tab, U+0085, DEL") << QString("A\tB\u0085C\u007FD.htm") << "A_B_C_D.png";
        // Format characters are left out, the suffix after them still found; a name of nothing else is
        // "chart".
        QTest::newRow("override, zero-width space, soft hyphen")
            << QString("Ann\u202E\u200BMa\u00ADrie.htm\uFEFF") << "AnnMarie.png";
        QTest::newRow("tag outside the basic plane") << QString("Ann\U000E0041 Lee.html") << "Ann_Lee.png";
        QTest::newRow("nothing but format characters")
            << QString("\u2066\U000E0041\u2069.htm") << "chart.png";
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

    // The picture that an earlier chart page links, only when the page is surely one that Save as HTML
    // wrote from the chart template: its beginning, the link's form and the rest of the image tag.
    void linkedPicture_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("chartTemplate");
        QTest::addColumn<QString>("picture");
        const QString chart = chartTemplate();
        QTest::newRow("our link") << ours("mine-1.png?o=4711") << chart << "mine-1.png";
        QTest::newRow("blanks and UTF-8 decoded")
            << ours("Zo%C3%AB%20x%27s.png?o=2") << chart << QString::fromUtf8("Zoë x's.png");
        QTest::newRow("highest number") << ours("mine.png?o=1000000") << chart << "mine.png";
        QTest::newRow("no number") << ours("mine.png") << chart << QString();
        QTest::newRow("number 0") << ours("mine.png?o=0") << chart << QString();
        QTest::newRow("number too high") << ours("mine.png?o=1000001") << chart << QString();
        QTest::newRow("leading zero") << ours("mine.png?o=07") << chart << QString();
        QTest::newRow("another query") << ours("mine.png?x=1&o=2") << chart << QString();
        QTest::newRow("more after the number") << ours("mine.png?o=1&x=2") << chart << QString();
        QTest::newRow("not encoded as we encode") << ours("Zo\xC3\xAB.png?o=1") << chart << QString();
        QTest::newRow("an encoded point") << ours("mine%2Epng?o=1") << chart << QString();
        QTest::newRow("not a PNG name") << ours("mine.jpg?o=1") << chart << QString();
        QTest::newRow("another folder") << ours("pics/mine.png?o=1") << chart << QString();
        QTest::newRow("encoded slash") << ours("..%2Fmine.png?o=1") << chart << QString();
        QTest::newRow("encoded NUL") << ours("a%00.png?o=1") << chart << QString();
        QTest::newRow("another program's page")
            << QByteArray(
                   "<html><body>\n<img src='mine.png?o=1' class=\"chart\" width=\"541\">\n</body></html>\n")
            << chart << QString();
        QTest::newRow("our beginning, another image tag")
            << QByteArray(ours("mine.png?o=1")).replace("class=\"chart\"", "class=\"photo\"") << chart
            << QString();
        QTest::newRow("the template's body tag kept")
            << chart.toUtf8().replace("QZChart.png", "mine.png?o=1") << chart << QString();
        QTest::newRow("no template") << ours("mine.png?o=1") << QString() << QString();
    }
    void linkedPicture() {
        QFETCH(QByteArray, page);
        QFETCH(QString, chartTemplate);
        QFETCH(QString, picture);
        QCOMPARE(ChartFiles::LinkedPicture(QString::fromUtf8(page), chartTemplate), picture);
    }

    // The name the picture of a saved page takes beside the chosen name, in the folder "here" beside a
    // folder "other", the working folder being a third folder "work". Entries made first, paths from
    // "here": "f:" a file of the user's, "d:" a folder, "l:" a symbolic link to a missing file, "p:" a
    // link to the user's file "photo.jpg", "h:" a second name (hard link) of the same path in "../other";
    // "w:" a file of the user's in the working folder. `replaced` is the page already there (none when
    // null): at the chosen name when `pageAt` is empty, otherwise at `pageAt`, with the chosen name a
    // symbolic link to it. `padding` lengthens the template's beginning and the page's alike.
    void savedPictureName_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("replaced");
        QTest::addColumn<QString>("pageAt");
        QTest::addColumn<int>("padding");
        QTest::addColumn<QString>("picture");
        const QString mine = "mine.htm";
        const QByteArray linksMine = ours("mine.png?o=815");
        const QByteArray linksMine1 = ours("mine-1.png?o=815");
        const QByteArray none;
        QTest::newRow("derived name free") << mine << QStringList{} << none << "" << 0 << "mine.png";
        QTest::newRow("user's file") << mine << QStringList{"f:mine.png"} << none << "" << 0 << "mine-1.png";
        QTest::newRow("-1 taken as well")
            << mine << QStringList{"f:mine.png", "f:mine-1.png"} << none << "" << 0 << "mine-2.png";
        QTest::newRow("first free after a gap")
            << mine << QStringList{"f:mine.png", "f:mine-1.png", "f:mine-3.png"} << none << "" << 0
            << "mine-2.png";
        QTest::newRow("folder") << mine << QStringList{"d:mine.png"} << none << "" << 0 << "mine-1.png";
        QTest::newRow("dangling link")
            << mine << QStringList{"l:mine.png"} << none << "" << 0 << "mine-1.png";
        QTest::newRow("replaced page's own picture")
            << mine << QStringList{"f:mine.png"} << linksMine << "" << 0 << "mine.png";
        QTest::newRow("replaced page's -1, the user's derived name skipped")
            << mine << QStringList{"f:mine.png", "f:mine-1.png"} << linksMine1 << "" << 0 << "mine-1.png";
        QTest::newRow("replaced page not ours")
            << mine << QStringList{"f:mine.png"} << QByteArray("<img src='mine.png' width='541'>") << "" << 0
            << "mine-1.png";
        QTest::newRow("replaced page another program's, with a number")
            << mine << QStringList{"f:mine.png"}
            << QByteArray("<html><body>\n<img src='mine.png?o=1' width='541'>\n</body></html>\n") << "" << 0
            << "mine-1.png";
        QTest::newRow("replaced page links another name")
            << mine << QStringList{"f:mine.png"} << ours("other.png?o=1") << "" << 0 << "mine-1.png";
        // The write would go through a link to the file it points to.
        QTest::newRow("replaced page's picture now a link")
            << mine << QStringList{"p:mine.png"} << linksMine << "" << 0 << "mine-1.png";
        QTest::newRow("replaced page's picture now a folder")
            << mine << QStringList{"d:mine.png"} << linksMine << "" << 0 << "mine-1.png";
        QTest::newRow("percent-encoded UTF-8 link")
            << QString::fromUtf8("Zoë.htm") << QStringList{QString::fromUtf8("f:Zoë.png")}
            << ours("Zo%C3%AB.png?o=3") << "" << 0 << QString::fromUtf8("Zoë.png");
        QTest::newRow("blanks in the page's name")
            << QString::fromUtf8("Zoë x.html") << QStringList{QString::fromUtf8("f:Zoë_x.png")} << none << ""
            << 0 << QString::fromUtf8("Zoë_x-1.png");
        // The chosen name is a link to a chart page elsewhere: that page shows the picture beside it.
        QTest::newRow("through a link: the user's picture beside the link")
            << mine << QStringList{"f:mine.png", "f:../other/mine.png"} << linksMine << "../other/mine.htm"
            << 0 << "mine-1.png";
        QTest::newRow("through a link: a picture of that name beside the real page")
            << mine << QStringList{"f:../other/mine.png"} << linksMine << "../other/mine.htm" << 0
            << "mine-1.png";
        QTest::newRow("through a link: one file seen from both folders")
            << mine << QStringList{"f:../other/mine.png", "h:mine.png"} << linksMine << "../other/mine.htm"
            << 0 << "mine.png";
        QTest::newRow("through a link in the same folder")
            << mine << QStringList{"f:mine.png"} << linksMine << "page.htm" << 0 << "mine.png";
        // Only the page's beginning is read.
        QTest::newRow("link within the page's first 64 KiB")
            << mine << QStringList{"f:mine.png"} << ours("mine.png?o=815", 64000) << "" << 64000
            << "mine.png";
        QTest::newRow("link beyond the page's first 64 KiB")
            << mine << QStringList{"f:mine.png"} << ours("mine.png?o=815", 66000) << "" << 66000
            << "mine-1.png";
        // A name beginning with ":" is a file beside the page like any other; a file of that name in the
        // working folder ("w:") is not beside it.
        QTest::newRow("':' name, the user's file beside the page")
            << ":c.htm" << QStringList{"f::c.png"} << none << "" << 0 << ":c-1.png";
        QTest::newRow("':' name, the user's file in the working folder only")
            << ":c.htm" << QStringList{"w::c.png"} << none << "" << 0 << ":c.png";
        QTest::newRow("':' name, the replaced page's own picture")
            << ":c.htm" << QStringList{"f::c.png", "f::c-1.png"} << ours("%3Ac-1.png?o=5") << "" << 0
            << ":c-1.png";
        QTest::newRow("'~' name, the user's file beside the page")
            << "~c.htm" << QStringList{"f:~c.png"} << none << "" << 0 << "~c-1.png";
    }
    void savedPictureName() {
        QFETCH(QString, page);
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, replaced);
        QFETCH(QString, pageAt);
        QFETCH(int, padding);
        QFETCH(QString, picture);
        QTemporaryDir root;
        // Joined with "/": QDir::filePath keeps a name beginning with ":" as it is.
        const QString here = root.path() + "/here";
        const QString work = root.path() + "/work";
        const auto at = [&here](const QString& name) { return here + "/" + name; };
        QVERIFY(QDir().mkdir(here) && QDir().mkdir(root.filePath("other")) && QDir().mkdir(work));
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        const auto back = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
        QVERIFY(testenv::WriteFile(at("photo.jpg"), "the user's photo"));
        for (const QString& entry : entries) {
            const QString path = at(entry.mid(2));
            if (entry.startsWith("w:"))
                QVERIFY(testenv::WriteFile(work + "/" + entry.mid(2), "the user's file"));
            else if (entry.startsWith("f:"))
                QVERIFY(testenv::WriteFile(path, "the user's file"));
            else if (entry.startsWith("d:"))
                QVERIFY(QDir().mkdir(path));
            else if (entry.startsWith("l:"))
                QVERIFY(QFile::link("no such file", path));
            else if (entry.startsWith("h:"))
                QCOMPARE(::link(QFile::encodeName(at("../other/" + entry.mid(2))).constData(),
                                QFile::encodeName(path).constData()),
                         0);
            else
                QVERIFY(QFile::link("photo.jpg", path));
        }
        if (!replaced.isNull()) {
            QVERIFY(testenv::WriteFile(at(pageAt.isEmpty() ? page : pageAt), replaced));
            if (!pageAt.isEmpty())
                QVERIFY(QFile::link(pageAt, at(page)));
        }
        QCOMPARE(ChartFiles::SavedPictureName(at(page), chartTemplate(padding)), picture);
        QCOMPARE(testenv::ReadFile(at("photo.jpg")), QByteArray("the user's photo"));
    }

    void suggestedName() {
        QCOMPARE(ChartFiles::SuggestedName("Ann Lee", QDateTime(QDate(2020, 1, 2), QTime(23, 59))),
                 QString("Chart for Ann Lee (2020-01-02).html"));
        QCOMPARE(ChartFiles::SuggestedName("Ann Lee", std::nullopt), QString("Chart for Ann Lee ().html"));
    }
};

VELANTRY_TEST_MAIN(TestChartFiles)
#include "tst_chartfiles.moc"
