/*
 * Checks the chart scales that Module1::InitChartVals builds and the way GetYPos maps a reading to
 * a pixel row. Each ChartValues has 1-based Value and YPos arrays holding NumVals entries, and
 * readings fall while rows grow down the column. Module1::YSlots holds the 40 slot rows that the
 * scales use. GetYPos returns a breakpoint's own row, the upper row when a value is repeated, and
 * rows in between for readings between breakpoints. It returns 5 pixels beyond an end for readings
 * past it, and 0 for NaN.
 */
#include "chart/ChartScales.h"
#include "records/Errors.h"
#include "support/TestEnvironment.h"

#include <limits>

namespace {
// Any name other than the four listed falls through to the ureas scale.
std::shared_ptr<ChartValues> scaleNamed(const QString& name) {
    if (name == QLatin1String("sugars"))
        return Module1::CSugars;
    if (name == QLatin1String("ph"))
        return Module1::CPH;
    if (name == QLatin1String("salts"))
        return Module1::CSalts;
    if (name == QLatin1String("debris"))
        return Module1::CDebris;
    return Module1::CUreas;
}
} // namespace

class TestChartScales : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Module1::InitChartVals(); }

    // Each row gives a scale's entry count, axis x, and the value and row of its first and last
    // entries.
    void scalesAsBuilt_data() {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<qint64>("numVals");
        QTest::addColumn<qint64>("xPos");
        QTest::addColumn<float>("top");
        QTest::addColumn<qint64>("topRow");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<qint64>("bottomRow");
        QTest::newRow("sugars") << "sugars" << qint64(34) << qint64(102) << 13.0f << qint64(75) << 0.0f
                                << qint64(633);
        QTest::newRow("ph") << "ph" << qint64(32) << qint64(236) << 8.0f << qint64(75) << 4.8f << qint64(647);
        QTest::newRow("salts") << "salts" << qint64(35) << qint64(365) << 70.0f << qint64(61) << 0.0f
                               << qint64(647);
        QTest::newRow("debris") << "debris" << qint64(5) << qint64(416) << 3.0f << qint64(89) << -1.0f
                                << qint64(438);
        QTest::newRow("ureas") << "ureas" << qint64(30) << qint64(466) << 30.0f << qint64(61) << 1.0f
                               << qint64(647);
    }
    void scalesAsBuilt() {
        QFETCH(QString, scale);
        QFETCH(qint64, numVals);
        QFETCH(qint64, xPos);
        QFETCH(float, top);
        QFETCH(qint64, topRow);
        QFETCH(float, bottom);
        QFETCH(qint64, bottomRow);
        const auto s = scaleNamed(scale);
        QVERIFY(s);
        QCOMPARE(s->NumVals, numVals);
        QCOMPARE(s->XPos, xPos);
        QCOMPARE(s->Value[1], top);
        QCOMPARE(s->YPos[1], topRow);
        QCOMPARE(s->Value[static_cast<size_t>(numVals)], bottom);
        QCOMPARE(s->YPos[static_cast<size_t>(numVals)], bottomRow);
        // Entry 0 and the entries past NumVals are never written.
        QCOMPARE(s->Value[0], 0.0f);
        QCOMPARE(s->YPos[0], qint64(0));
        // The arrays have 36 entries, and every unused one is checked to be zero.
        for (size_t i = static_cast<size_t>(numVals) + 1; i < 36; ++i) {
            QCOMPARE(s->Value[i], 0.0f);
            QCOMPARE(s->YPos[i], qint64(0));
        }
        // Readings fall down the column and rows grow strictly.
        for (size_t i = 2; i <= static_cast<size_t>(numVals); ++i) {
            QVERIFY2(s->Value[i] <= s->Value[i - 1], qPrintable(QString::number(i)));
            QVERIFY2(s->YPos[i] > s->YPos[i - 1], qPrintable(QString::number(i)));
        }
    }

    // YSlots entries 1 to 40 run from row 61 to row 647, and entry 0 is zero.
    void slotRows() {
        QCOMPARE(Module1::YSlots[0], qint64(0));
        QCOMPARE(Module1::YSlots[1], qint64(61));
        QCOMPARE(Module1::YSlots[40], qint64(647));
        // The irregular steps: 19 after slots 8, 21 and 33; 30 after 22 and 23; 20 after 24; otherwise 13
        // or 14.
        for (size_t k = 2; k <= 40; ++k) {
            const qint64 step = Module1::YSlots[k] - Module1::YSlots[k - 1];
            const size_t after = k - 1;
            if (after == 8 || after == 21 || after == 33)
                QCOMPARE(step, qint64(19));
            else if (after == 22 || after == 23)
                QCOMPARE(step, qint64(30));
            else if (after == 24)
                QCOMPARE(step, qint64(20));
            else
                QVERIFY2(step == 13 || step == 14, qPrintable(QString::number(k)));
        }
        // Entries in the middle of the scales, numbered down the column skipping empty slots.
        QCOMPARE(Module1::CDebris->Value[4], 0.0f);
        QCOMPARE(Module1::CDebris->YPos[4], qint64(257));
        QCOMPARE(Module1::CUreas->Value[23], 6.0f);
        QCOMPARE(Module1::CUreas->Value[24], 6.0f);
        QCOMPARE(Module1::CUreas->YPos[24], qint64(418));
        QCOMPARE(Module1::CSalts->Value[23], 6.5f);
        QCOMPARE(Module1::CSugars->Value[8], 8.49f);
    }

    // Rebuilding replaces each scale with a new object, so a pointer held from before still sees
    // the old one. The contents must be equal, so rebuilding gives the same scales again.
    void rebuildGivesNewObjectsWithSameContents() {
        const auto before = Module1::CPH;
        const ChartValues copy = *before;
        Module1::InitChartVals();
        QVERIFY(Module1::CPH != before);
        QCOMPARE(Module1::CPH->Value, copy.Value);
        QCOMPARE(Module1::CPH->YPos, copy.YPos);
        QCOMPARE(Module1::CPH->NumVals, copy.NumVals);
    }

    // Between breakpoints the row is interpolated. For example, sugars 8.495 lies halfway between
    // 8.5 at row 157 and 8.49 at row 176 and gives 166, and pH 6.5 gives 358 + 0.09/0.19 * 30,
    // about 372. Past either end the row moves 5 pixels out, as with sugars 14 at 70 and -1 at
    // 638. Debris 2.5 lands on row 109 instead of between two code rows. Ureas 6 appears twice,
    // and the upper entry's row 388 wins.
    void getYPos_data() {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<float>("reading");
        QTest::addColumn<qint64>("row");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Sugars: ends, a doubled pair, between breakpoints.
        QTest::newRow("sugars above top") << "sugars" << 14.0f << qint64(70);
        QTest::newRow("sugars top") << "sugars" << 13.0f << qint64(75);
        QTest::newRow("sugars bottom") << "sugars" << 0.0f << qint64(633);
        QTest::newRow("sugars below bottom") << "sugars" << -1.0f << qint64(638);
        QTest::newRow("sugars 8.5") << "sugars" << 8.5f << qint64(157);
        QTest::newRow("sugars 8.49") << "sugars" << 8.49f << qint64(176);
        QTest::newRow("sugars 8.495 inside the pair") << "sugars" << 8.495f << qint64(166);
        QTest::newRow("sugars 2.25") << "sugars" << 2.25f << qint64(332);
        QTest::newRow("sugars nan") << "sugars" << nan << qint64(0);
        // pH
        QTest::newRow("ph above top") << "ph" << 8.1f << qint64(70);
        QTest::newRow("ph below bottom") << "ph" << 4.7f << qint64(652);
        QTest::newRow("ph 6.6") << "ph" << 6.6f << qint64(339);
        QTest::newRow("ph 6.59") << "ph" << 6.59f << qint64(358);
        QTest::newRow("ph 6.5 between") << "ph" << 6.5f << qint64(372);
        QTest::newRow("ph 6.4") << "ph" << 6.4f << qint64(388);
        QTest::newRow("ph nan") << "ph" << nan << qint64(0);
        // Salts: the fall from 11.9 to 6.5 over one 30-pixel step.
        QTest::newRow("salts above top") << "salts" << 75.0f << qint64(56);
        QTest::newRow("salts top") << "salts" << 70.0f << qint64(61);
        QTest::newRow("salts below bottom") << "salts" << -0.5f << qint64(652);
        QTest::newRow("salts 35") << "salts" << 35.0f << qint64(157);
        QTest::newRow("salts 34.9") << "salts" << 34.9f << qint64(176);
        QTest::newRow("salts 9.2 between") << "salts" << 9.2f << qint64(373);
        QTest::newRow("salts nan") << "salts" << nan << qint64(0);
        // Debris: codes, a half code truncated, -2 below the scale.
        QTest::newRow("debris 3") << "debris" << 3.0f << qint64(89);
        QTest::newRow("debris 2.5 truncated") << "debris" << 2.5f << qint64(109);
        QTest::newRow("debris 0") << "debris" << 0.0f << qint64(257);
        QTest::newRow("debris -1") << "debris" << -1.0f << qint64(438);
        QTest::newRow("debris -2") << "debris" << -2.0f << qint64(443);
        QTest::newRow("debris 4") << "debris" << 4.0f << qint64(84);
        QTest::newRow("debris nan") << "debris" << nan << qint64(0);
        // Ureas: the two equal entries, the pair below them.
        QTest::newRow("ureas above top") << "ureas" << 31.0f << qint64(56);
        QTest::newRow("ureas bottom") << "ureas" << 1.0f << qint64(647);
        QTest::newRow("ureas below bottom") << "ureas" << 0.5f << qint64(652);
        QTest::newRow("ureas 6 takes the upper row") << "ureas" << 6.0f << qint64(388);
        QTest::newRow("ureas 5.95") << "ureas" << 5.95f << qint64(428);
        QTest::newRow("ureas 19") << "ureas" << 19.0f << qint64(157);
        QTest::newRow("ureas 18.9") << "ureas" << 18.9f << qint64(176);
        QTest::newRow("ureas nan") << "ureas" << nan << qint64(0);
    }
    void getYPos() {
        QFETCH(QString, scale);
        QFETCH(float, reading);
        QFETCH(qint64, row);
        QCOMPARE(GetYPos(scaleNamed(scale), reading), row);
    }

    // Where two neighbouring entries hold the same value, the second gives the first one's row, as
    // the ureas 6 pair does.
    void everyBreakpointGetsItsOwnRow() {
        for (const auto& s :
             {Module1::CSugars, Module1::CPH, Module1::CSalts, Module1::CDebris, Module1::CUreas}) {
            for (size_t i = 1; i <= static_cast<size_t>(s->NumVals); ++i) {
                const bool repeated = i > 1 && s->Value[i] == s->Value[i - 1];
                const qint64 expected = repeated ? s->YPos[i - 1] : s->YPos[i];
                QCOMPARE(GetYPos(s, s->Value[i]), expected);
            }
        }
    }

    // For a one-entry scale the test expects 0 for the entry's own value, and 95 or 105 for
    // readings above or below it, following the 5-pixel rule. A null scale pointer must throw
    // velantry::RuntimeError.
    void singleEntryScaleAndNullScale() {
        ChartValues one;
        one.NumVals = 1;
        one.Value[1] = 5.0f;
        one.YPos[1] = 100;
        QCOMPARE(GetYPos(one, 5.0f), qint64(0));
        QCOMPARE(GetYPos(one, 6.0f), qint64(95));
        QCOMPARE(GetYPos(one, 4.0f), qint64(105));
        QVERIFY_THROWS_EXCEPTION(velantry::RuntimeError, GetYPos(std::shared_ptr<ChartValues>(), 1.0f));
    }
};

VELANTRY_TEST_MAIN(TestChartScales)
#include "tst_chartscales.moc"
