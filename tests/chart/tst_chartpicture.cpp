/*
 * Checks the chart picture drawing against a RecordingCanvas, which records each drawing call as
 * one text line. The helpers below format the expected lines in that same form, so whole call
 * lists can be compared. The tests cover the header name shortening rule, the exact layer drawn
 * for one test in line and dot modes, colours and call counts for several layers, and the input
 * limits. They also compare a painted image with the stored background and check where the
 * background puts its ticks, zone bands and labels. The chart scales are built once in
 * initTestCase, and both GetYPos and the drawing read them.
 */
#include "RecordingCanvas.h"
#include "chart/ChartBackground.h"
#include "chart/ChartPicture.h"
#include "chart/ChartScales.h"
#include "records/Module1.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <tuple>

namespace {

using Tests = std::vector<std::shared_ptr<TestData>>;

// Urine pH 6.6 (row 339), saliva pH 7 (row 230), average pH 6.8667 (row 266), sugars 2.25 (row 332).
std::shared_ptr<TestData> sample(int day, qint64 debris = 1) {
    // The time is 8+day hours, so day 4 gives "12:05 PM" in the header. Debris defaults to 1,
    // which sits on row 157.
    auto t = std::make_shared<TestData>();
    t->Sugars = 2.25f;
    t->UPH = 6.6f;
    t->SPH = 7.0f;
    t->SaltsIn = 14;
    t->Debris = debris;
    t->UreasN = 3;
    t->UreasA = 2;
    t->TDate = QDateTime(QDate(2024, 3, day), QTime(8 + day, 5));
    return t;
}

// The tests are dated March 1 to n, so the last one, which is drawn foremost, carries date 3/n/24.
Tests sampleTests(int n) {
    Tests tests;
    for (int i = 0; i < n; ++i)
        tests.push_back(sample(i + 1));
    return tests;
}

// Matches the recorded oval form: left, top, width and height, with size used for both, then the
// colour, then "pen2".
QString oval(qint64 x, qint64 y, int size, const QString& color) {
    return QStringLiteral("oval %1 %2 %3 %3 %4 pen2").arg(x).arg(y).arg(size).arg(color);
}
// A ring is a 9-pixel oval starting 3 pixels up and left of the point. For example, ring(236, 339)
// records "oval 233 336 9 9".
QString ring(qint64 x, qint64 y, const QString& color) {
    return oval(x - 3, y - 3, 9, color);
}
// A dot is a 3-pixel oval whose top-left corner is the point itself.
QString dot(qint64 x, qint64 y, const QString& color) {
    return oval(x, y, 3, color);
}
QString line(qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QString& color) {
    return QStringLiteral("line %1 %2 %3 %4 %5 pen2").arg(x1).arg(y1).arg(x2).arg(y2).arg(color);
}
// Letters are drawn at x 243, 6 pixels below the point's row. For example, the average pH "A" at
// row 266 is recorded at 272.
QString letter(const QString& l, qint64 y, const QString& color) {
    return QStringLiteral("text %1 243 %2 %3 Arial 12 bold").arg(l).arg(y + 6).arg(color);
}

} // namespace

class TestChartPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The scales must exist before any drawing or GetYPos call. Building them once covers every
    // test function here.
    void initTestCase() { Module1::InitChartVals(); }

    // Names with any lower-case letter are kept up to 19 characters, and longer ones are cut to 17
    // followed by "...". Names with no lower-case letter, including caseless scripts, are kept up
    // to 17 characters and cut to 15 followed by "...". For example, the 18 capitals "ABCDEFGH
    // IJKLMNOPQ" become "ABCDEFGH IJKLMN...". A single lower-case letter moves a name to the
    // longer limit.
    void nameRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("19 mixed case") << "Abcdefghij Klmnopqr"
                                       << "Abcdefghij Klmnopqr";
        QTest::newRow("20 mixed case") << "Abcdefghij Klmnopqrs"
                                       << "Abcdefghij Klmnop...";
        QTest::newRow("17 capitals") << "ABCDEFGH IJKLMNOP"
                                     << "ABCDEFGH IJKLMNOP";
        QTest::newRow("18 capitals") << "ABCDEFGH IJKLMNOPQ"
                                     << "ABCDEFGH IJKLMN...";
        QTest::newRow("19 capitals") << "ABCDEFGH IJKLMNOPQR"
                                     << "ABCDEFGH IJKLMN...";
        QTest::newRow("25 capitals") << "ABCDEFGH IJKLMNOPQRSTUVWX"
                                     << "ABCDEFGH IJKLMN...";
        QTest::newRow("capitals and digits") << "O'BRIEN-SMITH, 2ND"
                                             << "O'BRIEN-SMITH, ...";
        QTest::newRow("one lower-case letter") << "MCDONALD-SMITHeRSON"
                                               << "MCDONALD-SMITHeRSON";
        QTest::newRow("empty") << ""
                               << "";
        // Lengths count characters: one outside the Basic Multilingual Plane is two UTF-16 units, and a
        // cut never splits it.
        const QString smile = QString::fromUtf8("😀");
        const QString kanji = QString::fromUtf8("𠮷"); // no letter case
        QTest::newRow("19 characters with an emoji") << "Smith, Annabelle" + smile + "xy"
                                                     << "Smith, Annabelle" + smile + "xy";
        QTest::newRow("emoji as the 17th character") << "Smith, Annabelle" + smile + "xyz"
                                                     << "Smith, Annabelle" + smile + "...";
        QTest::newRow("emoji as the 15th capital") << "SMITH, ANNABEL" + smile + "XYZ"
                                                   << "SMITH, ANNABEL" + smile + "...";
        QTest::newRow("17 characters without case") << kanji.repeated(17) << kanji.repeated(17);
        QTest::newRow("18 characters without case") << kanji.repeated(18) << kanji.repeated(15) + "...";
        QTest::newRow("20 characters without case") << kanji.repeated(20) << kanji.repeated(15) + "...";
        // The header draws the stored name; its line break is the file names' concern.
        QTest::newRow("line break kept") << "Ann\nMarie Lee"
                                         << "Ann\nMarie Lee";
    }
    void nameRule() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(ChartPicture::ShortenSubjectName(name), shown);
    }

    // One test in line mode. The recorded calls are the white fill, the stored background picture,
    // and the blue header (name, date, time) at row 14. Then come five red lines chaining salts,
    // urine pH, sugars, saliva pH, debris and ureas, then the markers drawn over them. The average
    // pH gets a ring, a dot and an "A". The salts and ureas rows come from GetYPos instead of
    // fixed numbers.
    void layerWithLines() {
        RecordingCanvas canvas;
        ChartPicture::DrawChart(canvas, QStringLiteral("Ann Lee"), {sample(4)}, false);
        const QString red = QStringLiteral("#ff0000");
        const qint64 salts = GetYPos(Module1::CSalts, sample(4)->SaltsResult());
        const qint64 ureas = GetYPos(Module1::CUreas, sample(4)->UreasT());
        const QStringList expected = {
            QStringLiteral("fill 0 0 541 723 #ffffff"),
            QStringLiteral("picture 541x723 at 0 0 size 541 723"),
            QStringLiteral("text Ann Lee 205 14 #0000ff Arial 12"),
            QStringLiteral("text 3/4/24 372 14 #0000ff Arial 12"),
            QStringLiteral("text 12:05 PM 476 14 #0000ff Arial 12"),
            line(365, salts, 236, 339, red),
            line(236, 339, 102, 332, red),
            line(102, 332, 236, 230, red),
            line(236, 230, 416, 157, red),
            line(416, 157, 466, ureas, red),
            ring(102, 332, red),
            ring(236, 266, red),
            dot(236, 266, red),
            letter(QStringLiteral("A"), 266, red),
            ring(236, 339, red),
            ring(236, 230, red),
            ring(365, salts, red),
            ring(416, 157, red),
            ring(466, ureas, red),
        };
        QCOMPARE(canvas.calls, expected);
        // The urine pH ring as worked out by hand.
        QCOMPARE(ring(236, 339, red), QStringLiteral("oval 233 336 9 9 #ff0000 pen2"));
    }

    // Five calls are skipped: the fill, the background picture and the three header texts. In dot
    // mode each reading first gets a dot, with "U" beside urine pH and "S" beside saliva pH. Then
    // the same ring set as in line mode is drawn. The debris ring is written out in full because
    // its row differs from GetYPos.
    void layerWithDotsAndDebrisMinusTwo() {
        RecordingCanvas canvas;
        const auto test = sample(4, -2);
        ChartPicture::DrawChart(canvas, QStringLiteral("Ann Lee"), {test}, true);
        const QString red = QStringLiteral("#ff0000");
        const qint64 salts = GetYPos(Module1::CSalts, test->SaltsResult());
        const qint64 ureas = GetYPos(Module1::CUreas, test->UreasT());
        const QStringList layer = canvas.calls.mid(5);
        const QStringList expected = {
            dot(365, salts, red),
            dot(236, 339, red),
            QStringLiteral("text U 243 345 #ff0000 Arial 12 bold"),
            dot(102, 332, red),
            dot(236, 230, red),
            letter(QStringLiteral("S"), 230, red),
            dot(416, 388, red), // debris -2 sits on slot 23, not 5 pixels below the scale
            dot(466, ureas, red),
            ring(102, 332, red),
            ring(236, 266, red),
            dot(236, 266, red),
            letter(QStringLiteral("A"), 266, red),
            ring(236, 339, red),
            ring(236, 230, red),
            ring(365, salts, red),
            QStringLiteral("oval 413 385 9 9 #ff0000 pen2"),
            ring(466, ureas, red),
        };
        QCOMPARE(layer, expected);
    }

    // Colours run from the backmost layer to the foremost, and the foremost is always red whatever
    // the count.
    void layerColours_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("1") << 1 << QStringList{"#ff0000"};
        QTest::newRow("3") << 3 << QStringList{"#dfdf00", "#ffa000", "#ff0000"};
        QTest::newRow("7") << 7 << QStringList{"#ab61f2", "#5f0096", "#6496ff", "#00ff00",
                                               "#dfdf00", "#ffa000", "#ff0000"};
    }
    // Each mode is checked. A line layer has 5 lines, 8 ovals (7 rings plus the average dot) and
    // one "A". A dot layer has no lines, 14 ovals (6 more dots) and three letters. The header adds
    // 3 texts. The last call is always a red oval because the foremost layer is drawn last.
    void layerColours() {
        QFETCH(int, n);
        QFETCH(QStringList, colours);
        for (const bool noLines : {false, true}) {
            RecordingCanvas canvas;
            ChartPicture::DrawChart(canvas, QStringLiteral("X"), sampleTests(n), noLines);
            // One "A" per layer, in layer order; the foremost layer is drawn last, in red.
            QStringList seen;
            for (const QString& c : canvas.only(QStringLiteral("text")))
                if (c.startsWith(QStringLiteral("text A ")))
                    seen << c.section(QLatin1Char(' '), 4, 4);
            QCOMPARE(seen, colours);
            QVERIFY(canvas.calls.last().endsWith(QStringLiteral("#ff0000 pen2")));
            QCOMPARE(canvas.only(QStringLiteral("line")).size(), noLines ? 0 : 5 * n);
            QCOMPARE(canvas.only(QStringLiteral("oval")).size(), (noLines ? 14 : 8) * n);
            QCOMPARE(canvas.only(QStringLiteral("text")).size(), 3 + (noLines ? 3 : 1) * n);
            // The header carries the foremost test's date and time.
            QVERIFY(canvas.calls.contains(QStringLiteral("text 3/%1/24 372 14 #0000ff Arial 12").arg(n)));
        }
        QCOMPARE(ChartPicture::LayerColor(n, n - 1), QColor(255, 0, 0));
    }

    // Empty input, eight tests and a null test pointer must each throw instead of drawing.
    void refusesNoTestsAndMoreThanSeven() {
        RecordingCanvas canvas;
        QVERIFY_THROWS_EXCEPTION(std::exception, ChartPicture::DrawChart(canvas, {}, {}, false));
        QVERIFY_THROWS_EXCEPTION(std::exception, ChartPicture::DrawChart(canvas, {}, sampleTests(8), false));
        QVERIFY_THROWS_EXCEPTION(std::exception, ChartPicture::DrawChart(canvas, {}, {nullptr}, false));
    }

    // DrawChartImage must give a 541 by 723 image, the same image for the same input, and a
    // different one in dot mode. All three sample tests share sugars 2.25 at row 332, so a pixel
    // on the ring edge there must be red. x 3 is a white margin, and (103, 600) lies on the sugars
    // axis, which is darker and matches the stored background.
    void paintedPicture() {
        SubjectData client;
        client.FName = QStringLiteral("Ann");
        client.LName = QStringLiteral("Lee");
        const Tests tests = sampleTests(3);
        const QImage lines = DrawChartImage(client, tests, false);
        QCOMPARE(lines.size(), QSize(541, 723));
        QCOMPARE(DrawChartImage(client, tests, false), lines); // same inputs, same picture
        const QImage dots = DrawChartImage(client, tests, true);
        QVERIFY(dots != lines);
        // The foremost (red) layer lies over the others at the shared sugars point; the background shows
        // where no layer is, and its sugars axis runs below the points.
        const QColor atRing = lines.pixelColor(102 + 1, 332 - 3);
        QVERIFY2(atRing.red() > 200 && atRing.green() < 80 && atRing.blue() < 80, qPrintable(atRing.name()));
        QCOMPARE(lines.pixelColor(3, 300), QColor(Qt::white));
        QVERIFY(lines.pixelColor(103, 600).lightness() < 160);
        QCOMPARE(lines.pixelColor(103, 600), ChartPicture::tarvin_c().pixelColor(103, 600));
    }

    // tarvin_c must return the same object on every call, as the address check shows. Its pixels
    // may differ from a fresh ChartBackground::Render in fewer than 541*723/200 = 1955 places,
    // using integer division.
    void compiledBackgroundIsTheDrawnOne() {
        const QImage& kept = ChartPicture::tarvin_c();
        QCOMPARE(kept.size(), QSize(541, 723));
        QVERIFY(&kept == &ChartPicture::tarvin_c());
        // The committed picture is what the scale table draws today (regenerate it with the
        // chart_background target after a change to the table or the artwork).
        const QImage drawn = ChartBackground::Render().convertToFormat(QImage::Format_RGB32);
        const QImage k = kept.convertToFormat(QImage::Format_RGB32);
        qint64 differing = 0;
        for (int y = 0; y < k.height(); ++y)
            for (int x = 0; x < k.width(); ++x)
                differing += k.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
        QVERIFY2(differing < 541 * 723 / 200, qPrintable(QString::number(differing)));
    }

    // Every breakpoint of every scale needs a tick one pixel below its GetYPos row, running from
    // XPos-3 to XPos+5. The lowest debris tick is checked at 413 to 421 on row 389, one below the
    // 388 used for debris -2, with a ".04M" label.
    void backgroundMarksEveryBreakpointOnItsRow() {
        RecordingCanvas canvas;
        ChartBackground::Draw(canvas);
        const QStringList lines = canvas.only(QStringLiteral("line"));
        for (const auto& s :
             {Module1::CSugars, Module1::CPH, Module1::CSalts, Module1::CDebris, Module1::CUreas}) {
            for (size_t i = 1; i <= static_cast<size_t>(s->NumVals); ++i) {
                const qint64 y = GetYPos(s, s->Value[i]) + 1;
                const QString tick =
                    QStringLiteral("line %1 %2 %3 %2").arg(s->XPos - 3).arg(y).arg(s->XPos + 5);
                QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                     [&](const QString& l) { return l.startsWith(tick); }),
                         qPrintable(tick));
            }
        }
        // The lowest debris code is marked where the chart puts it.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("line 413 389 421 389"));
        }));
        QVERIFY(std::any_of(canvas.calls.begin(), canvas.calls.end(),
                            [](const QString& c) { return c.startsWith(QStringLiteral("text .04M ")); }));

        // Zone bands at exactly the pairs of neighbouring breakpoints that edge a zone.
        std::set<std::tuple<int, int, int>> bands; // axis x, upper row, lower row
        // Fill lines are split into fields as "fill x y width height colour". White fills are
        // skipped. Each band becomes its axis, its upper row y-1 and its lower row y-1+height.
        for (const QString& c : canvas.only(QStringLiteral("fill"))) {
            const QStringList f = c.split(QLatin1Char(' '));
            if (f[5] == QLatin1String("#ffffff"))
                continue;
            const int left = f[1].toInt();
            const int axis = left == 466 - 24 ? 466 : left + 46; // ureas labels stand right of the axis
            bands.insert({axis, f[2].toInt() - 1, f[2].toInt() - 1 + f[4].toInt()});
        }
        const std::set<std::tuple<int, int, int>> expected = {
            {102, 157, 176}, {102, 243, 257}, {102, 339, 358}, {102, 418, 438}, {236, 157, 176},
            {236, 339, 358}, {236, 418, 438}, {365, 157, 176}, {365, 339, 358}, {365, 418, 438},
            {365, 533, 565}, {466, 157, 176}, {466, 339, 358}, {466, 418, 438}, {466, 546, 565}};
        QCOMPARE(bands, expected);

        // The header strip right of x 200 stays clear for the name, the date and the time.
        const QRegularExpression textCall(QStringLiteral("^text .* (-?\\d+) (-?\\d+) #[0-9a-f]{6} "));
        for (const QString& c : canvas.only(QStringLiteral("text"))) {
            const auto m = textCall.match(c);
            QVERIFY2(m.hasMatch(), qPrintable(c));
            QVERIFY2(m.captured(2).toInt() > 24 || m.captured(1).toInt() < 200, qPrintable(c));
        }
    }
};

VELANTRY_TEST_MAIN(TestChartPicture)
#include "tst_chartpicture.moc"
