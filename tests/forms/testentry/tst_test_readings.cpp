/*
 * Table-driven checks of the TestReadings helpers that turn typed readings into shown results: the
 * pH average, salt readings turned into results and worked back, carbohydrates adjusted by the
 * salt result, urea totals with their effective value, and debris codes mapped to list rows. Each
 * _data slot fills rows that Qt Test feeds one at a time into the slot of the same name.
 * readingFromResult also passes its answer back through ResultFromReading, so the two conversions
 * are checked against each other.
 */
#include "forms/testentry/TestReadings.h"
#include "support/TestEnvironment.h"

using namespace TestReadings;

class TestReadingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void averagePH_data();
    void averagePH();
    void resultFromReading_data();
    void resultFromReading();
    void readingFromResult_data();
    void readingFromResult();
    void adjustedCarbs_data();
    void adjustedCarbs();
    void ureas_data();
    void ureas();
    void debrisRows();
};

void TestReadingsTest::averagePH_data() {
    QTest::addColumn<QString>("urine");
    QTest::addColumn<QString>("saliva");
    QTest::addColumn<QString>("shown"); // empty: no average
    // The rows fit urine plus twice saliva over three: (6.5 + 2 × 7) / 3 = 6.833, shown at two
    // places as 6.83, while a whole 6 shows with no decimals.
    QTest::newRow("6.5 and 7") << "6.5"
                               << "7"
                               << "6.83";
    QTest::newRow("whole") << "6"
                           << "6"
                           << "6";
    // "6." reads as 6, giving (6 + 14) / 3 = 6.667, shown as 6.67.
    QTest::newRow("trailing point counts") << "6."
                                           << "7"
                                           << "6.67";
    QTest::newRow("urine empty") << ""
                                 << "7"
                                 << "";
    // A lone point is no number, so there is no average, just as with an empty urine box.
    QTest::newRow("saliva lone point") << "6.5"
                                       << "."
                                       << "";
}

void TestReadingsTest::averagePH() {
    QFETCH(QString, urine);
    QFETCH(QString, saliva);
    QFETCH(QString, shown);
    const auto avg = AveragePH(urine, saliva);
    // An average must exist exactly when the row shows one, and its text is compared only then.
    QCOMPARE(avg.has_value(), !shown.isEmpty());
    if (avg)
        QCOMPARE(Shown(static_cast<double>(*avg), 2), shown);
}

void TestReadingsTest::resultFromReading_data() {
    QTest::addColumn<double>("reading");
    QTest::addColumn<bool>("dilute");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("milli");
    // The rows fit reading / 25 when dilute and reading / 700 otherwise, shown as millisiemens
    // (times 1000) at the low end. Dilute 3 gives 0.12, shown as 120, while 3.5 gives 0.14, shown
    // as 0.1.
    QTest::newRow("dilute 3") << 3.0 << true << "120" << true;
    QTest::newRow("dilute 3.5") << 3.5 << true << "0.1" << false;
    QTest::newRow("dilute 100") << 100.0 << true << "4" << false;
    QTest::newRow("dilute 50") << 50.0 << true << "2" << false;
    // Concentrate 75 gives 75 / 700 = 0.10714, shown as 107.1 millisiemens, while 76 is past that
    // range and shows as 0.1.
    QTest::newRow("concentrate 75") << 75.0 << false << "107.1" << true;
    QTest::newRow("concentrate 76") << 76.0 << false << "0.1" << false;
    QTest::newRow("concentrate 1500") << 1500.0 << false << "2.1" << false;
    QTest::newRow("concentrate 50") << 50.0 << false << "71.4" << true;
    QTest::newRow("zero") << 0.0 << true << "0" << true;
}

void TestReadingsTest::resultFromReading() {
    QFETCH(double, reading);
    QFETCH(bool, dilute);
    QFETCH(QString, shown);
    QFETCH(bool, milli);
    const SaltResult r = ResultFromReading(reading, dilute);
    QCOMPARE(Shown(static_cast<double>(r.result), 1), shown);
    QCOMPARE(r.milliSiemens, milli);
}

void TestReadingsTest::readingFromResult_data() {
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("dilute");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("milli");
    // Worked the other way, 1.1 × 25 = 27.5 when dilute and 2.3 × 700 = 1610 when concentrated.
    // 1.25 × 25 = 31.25 is shown as 31.2, which still reads back as 1.25 at two places.
    QTest::newRow("dilute 1.1") << "1.1" << true << "27.5" << false;
    QTest::newRow("concentrate 2.3") << "2.3" << false << "1610" << false;
    QTest::newRow("dilute 1.25 stays at one place") << "1.25" << true << "31.2" << false;
    // Worked back with the microsiemens factor these would land in the millisiemens range and read
    // back as another result; the millisiemens factor keeps the typed result.
    QTest::newRow("dilute 0.12 in millisiemens") << "0.12" << true << "0.003" << true;
    QTest::newRow("dilute 0.1 in millisiemens") << "0.1" << true << "0.0025" << true;
    // The reading text 0.1 reads back as 0.1 / 700 × 1000 = 0.143 millisiemens, which is the typed
    // 0.1 at one place.
    QTest::newRow("concentrate 0.1 in millisiemens") << "0.1" << false << "0.1" << true;
    QTest::newRow("concentrate 0.05 in millisiemens") << "0.05" << false << "0.035" << true;
    // Just above the threshold one place would round the reading down into the millisiemens range.
    QTest::newRow("dilute 0.121 near the threshold") << "0.121" << true << "3.025" << false;
}

void TestReadingsTest::readingFromResult() {
    QFETCH(QString, result);
    QFETCH(bool, dilute);
    QFETCH(QString, reading);
    QFETCH(bool, milli);
    const WorkedBack back = ReadingFromResult(result, dilute);
    QCOMPARE(back.readingText, reading);
    QCOMPARE(back.milliSiemens, milli);
    // The reading, read again as the stored Single, gives the typed result at its own precision.
    const auto stored = static_cast<float>(ValueOf(back.readingText));
    const SaltResult again = ResultFromReading(static_cast<double>(stored), dilute);
    // The count of places is the number of digits after the typed point, at least one, so "0.121"
    // gives 3 and "1.1" gives 1.
    const int places = std::max<int>(1, static_cast<int>(result.size() - result.indexOf('.') - 1));
    QCOMPARE(Shown(static_cast<double>(again.result), places), Shown(ValueOf(result), places));
    QCOMPARE(again.milliSiemens, milli);
}

void TestReadingsTest::adjustedCarbs_data() {
    QTest::addColumn<QString>("carbs");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("adjusted");
    // The rows fit carbs less (result - 15) / 10: 2.5 - 10 / 10 = 1.5, and 1 - 25 / 10 = -1.5 for
    // the negative row.
    QTest::newRow("result 25") << "2.5"
                               << "25"
                               << "1.5";
    QTest::newRow("negative") << "1"
                              << "40"
                              << "-1.5";
    // At a result of exactly 15 the carbs text comes back as typed, trailing point and all, while
    // at 15.1 it is 3.2 - 0.01 = 3.19.
    QTest::newRow("result 15 repeats text") << "2."
                                            << "15"
                                            << "2.";
    QTest::newRow("result 15.1") << "3.2"
                                 << "15.1"
                                 << "3.19";
    QTest::newRow("no result") << "3.2"
                               << ""
                               << "3.2";
    // Carbs that are empty or a lone point give "?", while an empty result returns the carbs text
    // unchanged.
    QTest::newRow("empty carbs") << ""
                                 << "40"
                                 << "?";
    QTest::newRow("lone point carbs") << "."
                                      << "40"
                                      << "?";
}

void TestReadingsTest::adjustedCarbs() {
    QFETCH(QString, carbs);
    QFETCH(QString, result);
    QFETCH(QString, adjusted);
    QCOMPARE(AdjustedCarbs(carbs, result), adjusted);
}

void TestReadingsTest::ureas_data() {
    QTest::addColumn<QString>("nitrate");
    QTest::addColumn<QString>("ammonia");
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<float>("result");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("effective");
    QTest::addColumn<bool>("tip");
    // Nitrate 12 plus ammonia 9 gives a total of 21. With a result of 35 or more, the effective
    // value is 2 higher, 23, marked with "*" and given the tooltip.
    QTest::newRow("increase at 35") << "12"
                                    << "9"
                                    << "35" << 35.0f << "21"
                                    << "23*" << true;
    QTest::newRow("no increase at 34.9") << "12"
                                         << "9"
                                         << "34.9" << 34.9f << "21"
                                         << "21" << false;
    // 10.1 and 9.9 added as Singles reach 20, which is enough for the increase, while 10 plus 9.9
    // is 19.9 and is not.
    QTest::newRow("total exactly 20 as Singles") << "10.1"
                                                 << "9.9"
                                                 << "40" << 40.0f << "20"
                                                 << "22*" << true;
    QTest::newRow("total below 20") << "10"
                                    << "9.9"
                                    << "40" << 40.0f << "19.9"
                                    << "19.9" << false;
    // Without result text there is no increase, even though the result value is 40, and without
    // ammonia both total and effective stay empty.
    QTest::newRow("no result text") << "12"
                                    << "9"
                                    << "" << 40.0f << "21"
                                    << "21" << false;
    QTest::newRow("ammonia missing") << "12"
                                     << ""
                                     << "40" << 40.0f << ""
                                     << "" << false;
}

void TestReadingsTest::ureas() {
    QFETCH(QString, nitrate);
    QFETCH(QString, ammonia);
    QFETCH(QString, resultText);
    QFETCH(float, result);
    QFETCH(QString, total);
    QFETCH(QString, effective);
    QFETCH(bool, tip);
    const Ureas u = UreaTexts(nitrate, ammonia, resultText, result);
    QCOMPARE(u.total, total);
    QCOMPARE(u.effective, effective);
    // The tooltip is EffectiveUreaTip on the rows that raise the value and empty on all the
    // others.
    QCOMPARE(u.tooltip, tip ? QString::fromLatin1(EffectiveUreaTip) : QString());
}

void TestReadingsTest::debrisRows() {
    // Every code from -2 to 3 maps to a row that maps back to the same code. Code -1 sits in row
    // 1, and codes outside that range give row -1.
    for (qint64 code = -2; code <= 3; ++code)
        QCOMPARE(DebrisCode(DebrisRow(code)), code);
    QCOMPARE(DebrisRow(-1), 1);
    QCOMPARE(DebrisRow(-3), -1);
    QCOMPARE(DebrisRow(4), -1);
}

VELANTRY_TEST_MAIN(TestReadingsTest)
#include "tst_test_readings.moc"
