/*
 * Checks the HTML chart page that ChartPage::BuildChartPage builds from a template, and the
 * PrepChartPage path that also saves the chart picture. BuildChartPage fills each marker with the
 * foremost test, which is the last in the vector. It fills the optional boxes from the option
 * flags and repeats a row template for each earlier test. It throws when given fewer than one or
 * more than seven tests. PrepChartPage writes the picture into the private temporary folder and
 * appends a fresh random "?o=" number to the picture link. Every test starts from a reset Module1
 * state, and build pins the link number to 815 so whole pages compare exactly.
 */
#include "chart/ChartPage.h"
#include "chart/ChartPicture.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Tests = std::vector<std::shared_ptr<TestData>>;

// Every marker of the chart template twice, the second of each must survive.
const QString kAllMarkers =
    QStringLiteral("<!-- QZTDATE -->|<!-- QZTTIME -->|<!-- QZCARBS -->|<!-- QZUPH -->|"
                   "<!-- QZSPH -->|<!-- QZSALTS -->|<!-- QZDEBRIS -->|<!-- QZNUREA -->|"
                   "<!-- QZAUREA -->|<!-- QZBMI -->|<!-- QZCOMMENTS -->|<!-- QZBLOOD -->|"
                   "<!-- QZTEMPERATURE -->|<!-- QZOTHERTESTS -->");
// The text "#QZChart.png#" sits between the two copies of the markers so the test can split the
// page there. It is not inside a src attribute, so it is never given a query number and stays 13
// characters long.
const QString kChartTemplate = QStringLiteral("<img src='QZChart.png' width='541'>") + kAllMarkers +
                               QStringLiteral("#QZChart.png#") + kAllMarkers;

// Apart from sugars and the day, every reading is fixed. The 9:30 time shows as "9:30 AM" and day
// d of March 2024 shows as "3/d/24". Debris -1 is expected to appear escaped as "&lt;4M".
std::shared_ptr<TestData> makeTest(float sugars, int day) {
    auto t = std::make_shared<TestData>();
    t->Sugars = sugars;
    t->UPH = 6.4f;
    t->SPH = 6.8f;
    t->SaltsIn = 14;
    t->Debris = -1;
    t->UreasN = 3;
    t->UreasA = 2;
    t->TDate = QDateTime(QDate(2024, 3, day), QTime(9, 30));
    return t;
}

// Test i has sugars i and day i+1, so the last test is the newest. With three tests, for example,
// the newest shows date 3/3/24 and sugars 2.
Tests makeTests(int n) {
    Tests tests;
    for (int i = 0; i < n; ++i)
        tests.push_back(makeTest(static_cast<float>(i), i + 1));
    return tests;
}

// The picture link number is fixed at 815, so the image link always reads "QZChart.png?o=815". The
// row template defaults to empty for tests that put no marker for earlier tests in the template.
QString build(const QString& tmpl, const Tests& tests, ChartPageOptions options,
              const QString& rowTemplate = {}) {
    SubjectData client;
    client.Gender = 2;
    return ChartPage::BuildChartPage(tmpl, rowTemplate, client, tests, options, 815);
}

} // namespace

class TestChartPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so state such as Module1::rand, set by one test, cannot
    // carry into the next.
    void init() { Module1::ResetState(); }

    // Two tests are passed and the second, on day 4 with sugars 2.5, is the foremost one whose
    // values fill the header markers. UPH 6.4 shows with two decimals as "6.40". The earlier test,
    // with sugars 1, fills the row template as "[1]". All three option flags are on, so BMI,
    // comments and other-test rows are filled.
    void firstOccurrenceOnly() {
        auto test = makeTest(2.5f, 4);
        test->Comments = QStringLiteral("note");
        test->BMIValue = 22.5f;
        test->Temperature = QStringLiteral("98.6");
        const QString page = build(kChartTemplate, {makeTest(1, 1), test}, {true, true, true},
                                   QStringLiteral("[<!-- QZCARBS -->]"));
        // The first half is filled, the second half is the template's own second copy, unchanged.
        const qsizetype half = page.indexOf(QStringLiteral("#QZChart.png#"));
        QVERIFY(half > 0);
        // 13 is the length of "#QZChart.png#". What follows it must be the untouched second copy,
        // which proves that each marker is filled only at its first occurrence.
        QCOMPARE(page.mid(half + 13), kAllMarkers);
        const QString first = page.left(half);
        QVERIFY(first.startsWith(
            QStringLiteral("<img src='QZChart.png?o=815' width='541'>3/4/24|9:30 AM|2.5|6.40|")));
        // No "<!-- QZ" remains before the separator, so every marker in the first copy was
        // replaced, including markers whose box has no value.
        QVERIFY(!first.contains(QStringLiteral("<!-- QZ")));
        QVERIFY(first.contains(QStringLiteral("|&lt;4M|")));
        QVERIFY(first.contains(QStringLiteral("BMI: 22.5 - H")));
        QVERIFY(first.contains(QStringLiteral("[1]")));
    }

    // Each row pairs raw text with its expected HTML. Escaping happens before the breaks and
    // blanks are converted, so the inserted "<br>" and "&nbsp;" survive while user markup does
    // not. Two blanks become "&nbsp;&nbsp;", and a third blank stays a plain space. CR LF counts
    // as one break, and a lone CR or LF is each a break. An "&" is escaped, so entity text shows
    // literally.
    void commentsAndTemperature_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("double blank and CR") << "a  b\rc"
                                             << "a&nbsp;&nbsp;b<br>c";
        QTest::newRow("three blanks") << "a   b"
                                      << "a&nbsp;&nbsp; b";
        QTest::newRow("CR LF is one break") << "a\r\nb"
                                            << "a<br>b";
        QTest::newRow("lone LF") << "a\nb"
                                 << "a<br>b";
        QTest::newRow("two line ends") << "a\n\r\nb"
                                       << "a<br><br>b";
        QTest::newRow("markup escaped first") << "<b>x & y</b>"
                                              << "&lt;b&gt;x &amp; y&lt;/b&gt;";
        QTest::newRow("escaped text keeps its breaks") << "1 < 2\n3 > 2"
                                                       << "1 &lt; 2<br>3 &gt; 2";
        QTest::newRow("entity text stays text") << "&nbsp;"
                                                << "&amp;nbsp;";
        QTest::newRow("script") << "<script>window.__pwned=1</script>"
                                << "&lt;script&gt;window.__pwned=1&lt;/script&gt;";
    }
    // The same text goes into Comments and Temperature, so both fields are checked to pass through
    // the same conversion. The BMI marker yields only the opening table tags because BMIValue is
    // 0. The temperature marker adds its cell and the closing tags, so the table spans from the
    // BMI marker to the temperature marker.
    void commentsAndTemperature() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        auto test = makeTest(1, 1);
        test->Comments = text;
        test->Temperature = text;
        const QString page = build(QStringLiteral("<!-- QZCOMMENTS -->#<!-- QZBMI --><!-- QZTEMPERATURE -->"),
                                   {test}, {true, true, false});
        QCOMPARE(page, QStringLiteral(
                           "<table width='100%' border='0'><tr><td><p><u>Comments/Recommendations</u><br>") +
                           shown +
                           QStringLiteral("</p></td></tr></table>#<table width='100%' border='0'><tr>"
                                          "<td width='33%' align='right'><p>Temperature: ") +
                           shown + QStringLiteral("</p></td></tr></table>"));
    }

    // Marker text and the picture name inside a comment must come out escaped and must not be
    // filled by later replacements. Splitting on '@' into exactly three parts, with the last being
    // "ROW", shows that the blood and other-tests markers were still found in the template itself.
    // The single earlier test yields one "ROW".
    void commentHoldingMarkersTakesNoPlace() {
        auto test = makeTest(1, 1);
        test->Comments = QStringLiteral("<!-- QZBLOOD --> <!-- QZOTHERTESTS --> QZChart.png");
        test->BPS = 120;
        test->BPD = 80;
        const QString tmpl = QStringLiteral("<img src='QZChart.png'><!-- QZCOMMENTS -->@<!-- QZBLOOD -->@"
                                            "<!-- QZOTHERTESTS -->");
        const QString page = build(tmpl, {makeTest(0, 2), test}, {true, true, true}, QStringLiteral("ROW"));
        const QStringList parts = page.split(QLatin1Char('@'));
        QCOMPARE(parts.size(), 3);
        QVERIFY(parts[0].startsWith(QStringLiteral("<img src='QZChart.png?o=815'>")));
        QVERIFY(parts[0].contains(
            QStringLiteral("&lt;!-- QZBLOOD --&gt; &lt;!-- QZOTHERTESTS --&gt; QZChart.png")));
        QVERIFY(parts[1].contains(QStringLiteral("Blood Pressure:")));
        QCOMPARE(parts[2], QStringLiteral("ROW"));
    }

    // Row values are BMI, systolic, diastolic, pulse and temperature, and the expected text is
    // built from the cell pieces below. The blood cell appears only when both pressures are
    // nonzero. Without a pulse, the QZBPM marker inside the cell is left as it stands. BMI 31
    // shows as "31 - OB". A pulse of 72 shows as "72 BPM".
    void extraInfo_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<float>("bmi");
        QTest::addColumn<float>("bps");
        QTest::addColumn<float>("bpd");
        QTest::addColumn<float>("bpm");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("expected");
        const QString open = QStringLiteral("<table width='100%' border='0'><tr>");
        const QString close = QStringLiteral("</tr></table>");
        const QString bmiCell = QStringLiteral("<td width='33%'><p>BMI: 31 - OB</p></td>");
        const QString blood = QStringLiteral(
            "<td width='33%'><table width='100%' border='0'><tr><td align='right'>Blood Pressure:&nbsp;</td>"
            "<td width='30' align='center'><u>120</u><br>80.5</td><td "
            "align='center'>%1</td></tr></table></td>");
        const QString temp = QStringLiteral("<td width='33%' align='right'><p>Temperature: 37.2 C</p></td>");
        QTest::newRow("all three") << true << 31.0f << 120.0f << 80.5f << 72.0f << "37.2 C"
                                   << open + bmiCell + "|" + blood.arg("72 BPM") + "|" + temp + close;
        QTest::newRow("pressures only, no pulse") << true << 0.0f << 120.0f << 80.5f << 0.0f << ""
                                                  << open + "|" + blood.arg("<!-- QZBPM -->") + "|" + close;
        QTest::newRow("BMI only") << true << 31.0f << 0.0f << 0.0f << 0.0f << ""
                                  << open + bmiCell + "||" + close;
        QTest::newRow("temperature only")
            << true << 0.0f << 0.0f << 0.0f << 0.0f << "37.2 C" << open + "||" + temp + close;
        QTest::newRow("systolic without diastolic") << true << 0.0f << 120.0f << 0.0f << 72.0f << ""
                                                    << "||";
        QTest::newRow("diastolic without systolic") << true << 0.0f << 0.0f << 80.5f << 72.0f << ""
                                                    << "||";
        QTest::newRow("box off") << false << 31.0f << 120.0f << 80.5f << 72.0f << "37.2 C"
                                 << "||";
    }
    // Only the first option flag varies. The second flag is off, so the comments marker is emptied
    // even though Comments is set. No expected string contains the comment text.
    void extraInfo() {
        QFETCH(bool, on);
        QFETCH(float, bmi);
        QFETCH(float, bps);
        QFETCH(float, bpd);
        QFETCH(float, bpm);
        QFETCH(QString, temperature);
        QFETCH(QString, expected);
        auto test = makeTest(1, 1);
        test->BMIValue = bmi;
        test->BPS = bps;
        test->BPD = bpd;
        test->BPM = bpm;
        test->Temperature = temperature;
        test->Comments = QStringLiteral("hidden unless recommendations");
        const QString page =
            build(QStringLiteral("<!-- QZBMI -->|<!-- QZBLOOD -->|<!-- QZTEMPERATURE --><!-- QZCOMMENTS -->"),
                  {test}, {on, false, false});
        QCOMPARE(page, expected);
    }

    // Rows list earlier tests newest first, each coloured by its place behind the foremost test,
    // starting with #FFA000. No rows are written for a single test or when the third flag is off,
    // and the marker is then left in place. Seven tests give six rows.
    void otherTestRows_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("allTests");
        QTest::addColumn<QString>("rows");
        QTest::newRow("one test, box on") << 1 << true << "<!-- QZOTHERTESTS -->";
        QTest::newRow("three tests, box off") << 3 << false << "<!-- QZOTHERTESTS -->";
        QTest::newRow("two tests") << 2 << true << "[#FFA000 0 3/1/24 9:30 AM]";
        QTest::newRow("three tests") << 3 << true << "[#FFA000 1 3/2/24 9:30 AM][#DFDF00 0 3/1/24 9:30 AM]";
        QTest::newRow("seven tests") << 7 << true
                                     << "[#FFA000 5 3/6/24 9:30 AM][#DFDF00 4 3/5/24 9:30 AM]"
                                        "[#00FF00 3 3/4/24 9:30 AM][#6496FF 2 3/3/24 9:30 AM]"
                                        "[#5F0096 1 3/2/24 9:30 AM][#AB61F2 0 3/1/24 9:30 AM]";
    }
    // The row template ends with a second QZCOLOR outside the brackets. It stays literal in every
    // row because only the first occurrence of each marker is filled per row, so the expected text
    // gets the marker added after each "]".
    void otherTestRows() {
        QFETCH(int, n);
        QFETCH(bool, allTests);
        QFETCH(QString, rows);
        const QString rowTemplate = QStringLiteral(
            "[<!-- QZCOLOR --> <!-- QZCARBS --> <!-- QZTDATE --> <!-- QZTTIME -->]<!-- QZCOLOR -->");
        QString expected = rows;
        if (rows.startsWith(QLatin1Char('[')))
            expected.replace(QStringLiteral("]"), QStringLiteral("]<!-- QZCOLOR -->"));
        QCOMPARE(build(QStringLiteral("<!-- QZOTHERTESTS -->"), makeTests(n), {false, false, allTests},
                       rowTemplate),
                 expected);
    }

    // The allowed range is one to seven tests. Both an empty list and eight tests must throw
    // before any page is built.
    void refusesBadTestCounts() {
        QVERIFY_THROWS_EXCEPTION(std::exception, build(kChartTemplate, {}, {}));
        QVERIFY_THROWS_EXCEPTION(std::exception, build(kChartTemplate, makeTests(8), {}));
    }

    // With the generator seeded at 7, each PrepChartPage call must draw the next number in 1 to
    // 1000000; the upper bound of bounded is exclusive. A second generator with the same seed
    // replays the expected numbers. The saved file is read back to check its size and a pixel
    // colour.
    void prepWritesThePictureAndDrawsANewLink() {
        Module1::rand = std::make_shared<QRandomGenerator>(7);
        QImage picture(ChartPicture::Width, ChartPicture::Height, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QString tmpl = QStringLiteral("<img src='QZChart.png'>");
        const QString first = PrepChartPage(picture, SubjectData(), makeTests(1), {}, tmpl, {});
        const QString second = PrepChartPage(picture, SubjectData(), makeTests(1), {}, tmpl, {});
        QRandomGenerator replay(7);
        QCOMPARE(first, QStringLiteral("<img src='QZChart.png?o=%1'>").arg(replay.bounded(1, 1000001)));
        QCOMPARE(second, QStringLiteral("<img src='QZChart.png?o=%1'>").arg(replay.bounded(1, 1000001)));
        const QString path = ChartPage::TemporaryPicturePath();
        QVERIFY(path.startsWith(platform::Paths::Get(platform::Paths::Location::PrivateTemp)));
        QVERIFY(path.endsWith(QStringLiteral("/QZChart.png")));
        QImage written(path);
        QCOMPARE(written.size(), picture.size());
        QCOMPARE(written.pixelColor(10, 10), QColor(Qt::green));
    }

    // Creating a folder named QZChart.png makes the picture write fail. The recorder captures the
    // single error box instead of showing it. The override is cleared before the checks, so a
    // failing check cannot leave the temporary location redirected for later tests.
    void failedPictureWriteIsReportedAndThePageStillBuilt() {
        testenv::MessageBoxRecorder boxes;
        QTemporaryDir dir;
        // A folder where the picture should be: the write fails and the earlier file is never used.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("QZChart.png")));
        platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp, dir.path());
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString page = PrepChartPage(picture, SubjectData(), makeTests(1), {},
                                           QStringLiteral("<img src='QZChart.png'>"), {});
        platform::Paths::ClearOverrides();
        // Even after the failed write, the page is still returned with a numbered picture link.
        QVERIFY(page.startsWith(QStringLiteral("<img src='QZChart.png?o=")));
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Error"));
        QCOMPARE(boxes.calls()[0].style, 16);
        QVERIFY(boxes.calls()[0].text.startsWith(
            QStringLiteral("The temporary chart image 'QZChart.png' was not")));
    }
};

VELANTRY_TEST_MAIN(TestChartPage)
#include "tst_chartpage.moc"
