/*
 * Drives BMIEntry through a scripted view of five text boxes and checks the conversions between
 * feet, inches and pounds and meters and kilograms, with the BMI text and value the entry reports.
 * FakeView owns the entry and answers its calls. Each text it sets runs the entry's TextChange at
 * once, so a conversion that writes another box runs that box's handler nested inside the first.
 * Tests type key by key through type(), which reports GotFocus and then UserEdited before each
 * change, so the entry sees the window's order of calls. Each data-driven slot fetches by name the
 * columns its *_data table declares.
 */
#include "forms/client/BMIEntry.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <map>

using Box = BMIEntry::Box;

namespace {
// Five text boxes that behave like the window's: a changed text runs the entry's handler at once,
// nested; the same text runs nothing; ScanText keeps digits and the first point.
class FakeView : public BMIEntry::View {
public:
    // The entry is given this view, so every text, caret and BMI text it writes lands in the maps
    // and fields below.
    BMIEntry entry{*this};
    // Per-box state: a box never written reads as an empty text with caret 0, as Text and
    // CaretPosition show.
    std::map<Box, QString> texts;
    std::map<Box, int> carets;
    std::map<Box, bool> selected;
    QString bmiText;
    // Counts calls of Gender, so a test can tell whether the entry asked for it.
    int genderAsked = 0;

    QString Text(Box box) const override {
        const auto it = texts.find(box);
        return it == texts.end() ? QString() : it->second;
    }
    // Returning on an unchanged text means a conversion that writes back a box's own value starts
    // no further nested TextChange. A new text puts the caret at its end and drops the selection
    // before the handler runs.
    void SetText(Box box, const QString& text) override {
        if (Text(box) == text)
            return;
        texts[box] = text;
        carets[box] = static_cast<int>(text.size());
        selected[box] = false;
        entry.TextChange(box);
    }
    int CaretPosition(Box box) const override {
        const auto it = carets.find(box);
        return it == carets.end() ? 0 : it->second;
    }
    void SetCaretPosition(Box box, int position) override {
        // The clamp keeps a caret from before a shorter text inside the new text.
        carets[box] = std::min(position, static_cast<int>(Text(box).size()));
        selected[box] = false;
    }
    void SelectAll(Box box) override {
        carets[box] = 0;
        selected[box] = true;
    }
    void ScanText(Box box) override {
        QString clean;
        bool point = false;
        for (const QChar c : Text(box)) {
            // Keeps each digit and only the first '.', e.g. "-1,5.0.x" becomes "15.0".
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c == QLatin1Char('.') && !point)) {
                point = point || c == QLatin1Char('.');
                clean += c;
            }
        }
        // The caret is read before SetText, which moves it to the end, and is then set again from
        // it, clamped by SetCaretPosition to the cleaned text's length.
        const int caret = CaretPosition(box);
        SetText(box, clean);
        SetCaretPosition(box, caret - static_cast<int>(Text(box).size() - clean.size()));
    }
    void SetBMIText(const QString& text) override { bmiText = text; }
    qint64 Gender() const override {
        // The const_cast lets this const override count the call; the answer is always 2.
        ++const_cast<FakeView*>(this)->genderAsked;
        return 2;
    }

    // The user clicks into a box, selects everything in it and types `text` key by key (an empty text
    // deletes the selection). Each change is the user's edit, told as the window tells it.
    void type(Box box, const QString& text) {
        // GotFocus comes before any edit, as a click into the box does; the edit to an empty text
        // then stands for deleting the selection.
        entry.GotFocus(box);
        edit(box, QString());
        // Each key makes a new text of the old one plus one character, so the entry sees every
        // intermediate value, e.g. "1", "17", "176".
        for (const QChar c : text)
            edit(box, Text(box) + c);
    }
    void edit(Box box, const QString& text) {
        // An edit that changes nothing is not reported at all; otherwise UserEdited precedes the
        // TextChange that SetText runs.
        if (Text(box) == text)
            return;
        entry.UserEdited(box);
        SetText(box, text);
    }
};
} // namespace

class TestBMIEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void usToMetric_data() {
        QTest::addColumn<QString>("feet");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("pounds");
        QTest::addColumn<QString>("meters");
        QTest::addColumn<QString>("kilograms");
        QTest::addColumn<QString>("bmiText");
        QTest::addColumn<float>("bmi");
        // 5 ft 10 in is 70 in × 0.0254 = 1.778 m, and 150 lb × 0.45359237 = 68.039 kg; 68.039 /
        // 1.778² = 21.52, shown to one decimal.
        QTest::newRow("5 ft 10 in, 150 lb") << "5"
                                            << "10"
                                            << "150"
                                            << "1.778"
                                            << "68.039"
                                            << "21.5 - H" << 21.523f;
        QTest::newRow("5 ft 9 in, 150 lb") << "5"
                                           << "9"
                                           << "150"
                                           << "1.753"
                                           << "68.039"
                                           << "22.1 - H" << 22.14084f;
        // 34 lb is 15.422 kg, just over the 15 kg that the 33 lb row falls under, so a BMI is
        // still given: 15.422 / 1.829² ≈ 4.61.
        QTest::newRow("6 ft, 34 lb (15.422 kg)") << "6"
                                                 << "0"
                                                 << "34"
                                                 << "1.829"
                                                 << "15.422"
                                                 << "4.6 - UW" << 4.6100f;
        // 30 in is 0.762 m, above the 0.76 m that metricToUS shows as the lowest height still
        // given a BMI.
        QTest::newRow("2 ft 6 in is a valid height") << "2"
                                                     << "6"
                                                     << "100"
                                                     << "0.762"
                                                     << "45.359"
                                                     << "78.1 - OB" << 78.118f;
        QTest::newRow("33 lb is below 15 kg") << "6"
                                              << "0"
                                              << "33"
                                              << "1.829"
                                              << "14.969"
                                              << "?" << 0.0f;
        // With no feet, 10 in converts to 0.254 m, below the 0.76 m limit, so no BMI.
        QTest::newRow("inches alone") << ""
                                      << "10"
                                      << "150"
                                      << "0.254"
                                      << "68.039"
                                      << "?" << 0.0f;
        // A height emptied by typing still writes "0.000" as meters; in loadFillsMetricAndBMI a
        // zero height from a record leaves the box empty instead.
        QTest::newRow("no height") << ""
                                   << ""
                                   << "150"
                                   << "0.000"
                                   << "68.039"
                                   << "?" << 0.0f;
        QTest::newRow("no weight") << "5"
                                   << "10"
                                   << ""
                                   << "1.778"
                                   << "0.000"
                                   << "?" << 0.0f;
    }
    void usToMetric() {
        QFETCH(QString, feet);
        QFETCH(QString, inches);
        QFETCH(QString, pounds);
        FakeView view;
        // Type a value first and then the wanted text, so that empty boxes are emptied by the user.
        view.type(Box::HeightFeet, QStringLiteral("7"));
        view.type(Box::HeightFeet, feet);
        view.type(Box::HeightInches, QStringLiteral("7"));
        view.type(Box::HeightInches, inches);
        view.type(Box::WeightLbs, QStringLiteral("7"));
        view.type(Box::WeightLbs, pounds);
        QFETCH(QString, meters);
        QFETCH(QString, kilograms);
        QFETCH(QString, bmiText);
        QFETCH(float, bmi);
        QCOMPARE(view.Text(Box::HeightMeters), meters);
        QCOMPARE(view.Text(Box::WeightKg), kilograms);
        QCOMPARE(view.bmiText, bmiText);
        // The table values are rounded, so BMIVal is compared within 0.001; the failure message
        // prints the value the entry holds.
        QVERIFY2(qAbs(view.entry.BMIVal - bmi) < 0.001f, qPrintable(QString::number(view.entry.BMIVal)));
        // The conversion does not echo back into the boxes typed in.
        QCOMPARE(view.Text(Box::HeightFeet), feet);
        QCOMPARE(view.Text(Box::HeightInches), inches);
        QCOMPARE(view.Text(Box::WeightLbs), pounds);
    }

    void metricToUS_data() {
        QTest::addColumn<QString>("meters");
        QTest::addColumn<QString>("kilograms");
        QTest::addColumn<QString>("feet");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("pounds");
        QTest::addColumn<QString>("bmiText");
        // 1.8 m is 70.87 in, so 5 ft and 10.87 in, shown as 11; 70 kg is 154.32 lb, shown as 154.
        QTest::newRow("1.8 m, 70 kg") << "1.8"
                                      << "70"
                                      << "5"
                                      << "11"
                                      << "154"
                                      << "21.6 - H";
        QTest::newRow("1.83 m") << "1.83"
                                << "68.039"
                                << "6"
                                << "0"
                                << "150"
                                << "20.3 - H";
        // Near a foot boundary: an inch rest that rounds up to 12 carries into the feet.
        QTest::newRow("1.827 m") << "1.827"
                                 << "70"
                                 << "6"
                                 << "0"
                                 << "154"
                                 << "21 - H";
        // 1.524 m is exactly 60 in, so 5 ft with no inch rest.
        QTest::newRow("1.524 m") << "1.524"
                                 << "70"
                                 << "5"
                                 << "0"
                                 << "154"
                                 << "30.1 - OB";
        // 4 ft 11.45 in keeps 11 inches, while the next row's 11.84 in rounds to 12 and carries to
        // 5 ft 0.
        QTest::newRow("1.51 m (4 ft 11.45 in)") << "1.51"
                                                << "70"
                                                << "4"
                                                << "11"
                                                << "154"
                                                << "30.7 - OB";
        QTest::newRow("1.52 m (4 ft 11.84 in)") << "1.52"
                                                << "70"
                                                << "5"
                                                << "0"
                                                << "154"
                                                << "30.3 - OB";
        QTest::newRow("1.82 m, 80 kg") << "1.82"
                                       << "80"
                                       << "6"
                                       << "0"
                                       << "176"
                                       << "24.2 - H";
        // 6 ft 11.86 in carries to 7 ft 0 in the same way.
        QTest::newRow("2.13 m (6 ft 11.86 in)") << "2.13"
                                                << "70"
                                                << "7"
                                                << "0"
                                                << "154"
                                                << "15.4 - UW";
        // 3.1 m is 122.05 in, 10 ft 2 in; these boxes have no length limit, so both digits of the
        // feet stay.
        QTest::newRow("3.1 m is longer than the feet box") << "3.1"
                                                           << "70"
                                                           << "10"
                                                           << "2"
                                                           << "154"
                                                           << "7.3 - UW";
        // 15 / 0.76² = 25.97, shown as "26": both limits are inclusive, while 0.759 m and 14.999
        // kg below give "?".
        QTest::newRow("exactly 0.76 m and 15 kg") << "0.76"
                                                  << "15"
                                                  << "2"
                                                  << "6"
                                                  << "33"
                                                  << "26 - H";
        QTest::newRow("0.759 m") << "0.759"
                                 << "15"
                                 << "2"
                                 << "6"
                                 << "33"
                                 << "?";
        QTest::newRow("14.999 kg") << "0.76"
                                   << "14.999"
                                   << "2"
                                   << "6"
                                   << "33"
                                   << "?";
        // ".9" reads as 0.9 m = 35.43 in, 2 ft 11 in; "20." reads as 20 kg = 44.09 lb; 20 / 0.81 =
        // 24.69.
        QTest::newRow("point and digits") << ".9"
                                          << "20."
                                          << "2"
                                          << "11"
                                          << "44"
                                          << "24.7 - H";
    }
    void metricToUS() {
        QFETCH(QString, meters);
        QFETCH(QString, kilograms);
        QFETCH(QString, feet);
        QFETCH(QString, inches);
        QFETCH(QString, pounds);
        QFETCH(QString, bmiText);
        FakeView view;
        // Only the metric boxes are typed; every US text comes from the entry's conversions.
        view.type(Box::HeightMeters, meters);
        view.type(Box::WeightKg, kilograms);
        QCOMPARE(view.Text(Box::HeightFeet), feet);
        QCOMPARE(view.Text(Box::HeightInches), inches);
        QCOMPARE(view.Text(Box::WeightLbs), pounds);
        QCOMPARE(view.bmiText, bmiText);
        // The kilograms box was typed last, and LastTyped names it.
        QCOMPARE(view.entry.LastTyped, QStringLiteral("kg"));
    }

    void typedDecimalsAreNotRewritten() {
        // 5 ft 9.5 in gives 1.765 m; converted back that would be 9 inches, but the guard keeps the
        // typed text.
        FakeView view;
        view.type(Box::HeightFeet, QStringLiteral("5"));
        view.type(Box::HeightInches, QStringLiteral("9.5"));
        // 69.5 in × 0.0254 = 1.7653 m, shown to three decimals.
        QCOMPARE(view.Text(Box::HeightMeters), QStringLiteral("1.765"));
        QCOMPARE(view.Text(Box::HeightInches), QStringLiteral("9.5"));
        view.type(Box::HeightMeters, QStringLiteral("1.8"));
        view.type(Box::WeightKg, QStringLiteral("70.4"));
        // 70.4 kg is 155.2 lb, shown as 155, and the typed "70.4" is not rewritten from it.
        QCOMPARE(view.Text(Box::WeightLbs), QStringLiteral("155"));
        QCOMPARE(view.Text(Box::WeightKg), QStringLiteral("70.4"));
    }

    void emptyingMetricBoxKeepsUSValues() {
        FakeView view;
        view.type(Box::HeightMeters, QStringLiteral("1.8"));
        view.type(Box::WeightKg, QStringLiteral("70"));
        QVERIFY(view.entry.BMIVal > 21.6f && view.entry.BMIVal < 21.61f);
        // Emptying meters leaves the feet and inches from the earlier conversion of 1.8 m, and
        // clears both the BMI text and BMIVal.
        view.type(Box::HeightMeters, QString());
        QCOMPARE(view.Text(Box::HeightFeet), QStringLiteral("5"));
        QCOMPARE(view.Text(Box::HeightInches), QStringLiteral("11"));
        QCOMPARE(view.bmiText, QStringLiteral("?"));
        QCOMPARE(view.entry.BMIVal, 0.0f);
    }

    void pastedJunkIsCleanedBeforeConverting() {
        FakeView view;
        view.entry.GotFocus(Box::WeightLbs);
        // The whole text arrives in one SetText after GotFocus, with no UserEdited before it.
        view.SetText(Box::WeightLbs, QStringLiteral("-1,5.0.x"));
        QCOMPARE(view.Text(Box::WeightLbs), QStringLiteral("15.0"));
        // Only the digits and the first point survive, and 15 lb × 0.45359237 = 6.804 kg.
        QCOMPARE(view.Text(Box::WeightKg), QStringLiteral("6.804"));
    }

    void genderIsAskedOnlyForAComputedBMI() {
        FakeView view;
        view.type(Box::HeightMeters, QStringLiteral("1.8"));
        // A height alone gives no BMI, and Gender is not read.
        QCOMPARE(view.genderAsked, 0);
        view.type(Box::WeightKg, QStringLiteral("70"));
        QVERIFY(view.genderAsked > 0);
    }

    void inchesFocusSelectsAZero_data() {
        QTest::addColumn<QString>("inches");
        QTest::addColumn<bool>("selects");
        // A zero or a lone point is selected on focus; a non-zero or empty inches text is not.
        QTest::newRow("0") << "0" << true;
        QTest::newRow("00") << "00" << true;
        QTest::newRow("lone point") << "." << true;
        QTest::newRow("5") << "5" << false;
        QTest::newRow("empty") << "" << false;
    }
    void inchesFocusSelectsAZero() {
        QFETCH(QString, inches);
        QFETCH(bool, selects);
        FakeView view;
        // Written straight into the map, bypassing SetText, so no TextChange runs before GotFocus.
        view.texts[Box::HeightInches] = inches;
        view.entry.GotFocus(Box::HeightInches);
        QCOMPARE(view.selected[Box::HeightInches], selects);
        // Focusing the box alone, with no edit, sets LastTyped.
        QCOMPARE(view.entry.LastTyped, QStringLiteral("inches"));
    }

    void loadFillsMetricAndBMI_data() {
        QTest::addColumn<float>("feet");
        QTest::addColumn<float>("inches");
        QTest::addColumn<float>("pounds");
        QTest::addColumn<float>("bmi"); // the record's
        QTest::addColumn<QString>("feetText");
        QTest::addColumn<QString>("meters");
        QTest::addColumn<QString>("kilograms");
        QTest::addColumn<QString>("bmiText");
        // A client entered as 1.8 m and 70 kg is stored as 5 ft 11 in, 154 lb and BMI 21.605; the boxes
        // would give 21.488.
        QTest::newRow("stored metric entry") << 5.0f << 11.0f << 154.0f << 21.605f << "5"
                                             << "1.803"
                                             << "69.853"
                                             << "21.6 - H";
        // 1.82 m and 80 kg: 6 ft 0 in and 176 lb, whose boxes would give 23.9.
        QTest::newRow("stored 1.82 m, 80 kg") << 6.0f << 0.0f << 176.0f << 24.152f << "6"
                                              << "1.829"
                                              << "79.832"
                                              << "24.2 - H";
        // A zero height and weight leave every box empty, where typed values in usToMetric show
        // "0.000".
        QTest::newRow("no height or weight") << 0.0f << 0.0f << 0.0f << 0.0f << ""
                                             << ""
                                             << ""
                                             << "?";
        // Inches alone from a record still convert to 0.254 m, though feet and kilograms stay
        // empty.
        QTest::newRow("inches only") << 0.0f << 10.0f << 0.0f << 0.0f << ""
                                     << "0.254"
                                     << ""
                                     << "?";
        // The record's BMI is shown even where the boxes would give none, and a BMI of 0 is none even
        // where they would give one: the form shows what a save keeps.
        QTest::newRow("BMI without weight") << 5.0f << 10.0f << 0.0f << 22.0f << "5"
                                            << "1.778"
                                            << ""
                                            << "22 - H";
        // 70.5 in is 1.791 m and 150.25 lb is 68.152 kg, yet the stored BMI of 0 shows "?".
        QTest::newRow("no BMI stored") << 5.0f << 10.5f << 150.25f << 0.0f << "5"
                                       << "1.791"
                                       << "68.152"
                                       << "?";
    }
    void loadFillsMetricAndBMI() {
        QFETCH(float, feet);
        QFETCH(float, inches);
        QFETCH(float, pounds);
        QFETCH(float, bmi);
        QFETCH(QString, meters);
        QFETCH(QString, kilograms);
        QFETCH(QString, bmiText);
        QFETCH(QString, feetText);
        FakeView view;
        // Takes feet, inches, pounds and the record's BMI; a zero feet value leaves its box empty,
        // as the feetText column shows.
        view.entry.LoadUS(feet, inches, pounds, bmi);
        QCOMPARE(view.Text(Box::HeightFeet), feetText);
        QCOMPARE(view.Text(Box::HeightMeters), meters);
        QCOMPARE(view.Text(Box::WeightKg), kilograms);
        QCOMPARE(view.bmiText, bmiText);
        // Compared exactly: the loaded BMI is the record's value, not one recomputed from the
        // boxes.
        QCOMPARE(view.entry.BMIVal, bmi);
        // After a load, LastTyped names the pounds box.
        QCOMPARE(view.entry.LastTyped, QStringLiteral("lbs"));
        // A gender change asks for the BMI again: still the record's.
        view.entry.GetBMI();
        QCOMPARE(view.bmiText, bmiText);
        QCOMPARE(view.entry.BMIVal, bmi);

        // Loading again over the same US texts (Reset after the user switched to metric and emptied
        // the metric boxes) raises no change in the US boxes, yet ends in the same state.
        view.type(Box::HeightMeters, QString());
        view.type(Box::WeightKg, QString());
        QCOMPARE(view.bmiText, QStringLiteral("?"));
        QCOMPARE(view.entry.BMIVal, 0.0f);
        // FakeView::SetText returns on an unchanged text, so the US boxes run no TextChange here;
        // the metric texts and BMI checked below come from LoadUS alone.
        view.entry.LoadUS(feet, inches, pounds, bmi);
        QCOMPARE(view.Text(Box::HeightMeters), meters);
        QCOMPARE(view.Text(Box::WeightKg), kilograms);
        QCOMPARE(view.bmiText, bmiText);
        QCOMPARE(view.entry.BMIVal, bmi);
    }

    // After a load, an edit of the height or the weight computes the BMI from the boxes, also when the
    // edited box ends with the text it had.
    void editAfterLoadComputesTheBMI_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bmiText");
        QTest::addColumn<float>("bmi");
        // type() empties the box and retypes 176, so it ends as loaded but the entry saw edits;
        // 79.832 kg / 1.8288² = 23.87, not the stored 24.152.
        QTest::newRow("pounds retyped") << int(Box::WeightLbs) << "176"
                                        << "23.9 - H" << 23.864f;
        // 79.832 / 1.82² = 24.10.
        QTest::newRow("meters") << int(Box::HeightMeters) << "1.82"
                                << "24.1 - H" << 24.101f;
        // 6 ft 1 in is 73 in = 1.854 m; 79.832 / 1.854² = 23.22.
        QTest::newRow("inches") << int(Box::HeightInches) << "1"
                                << "23.2 - H" << 23.225f;
    }
    void editAfterLoadComputesTheBMI() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, bmiText);
        QFETCH(float, bmi);
        FakeView view;
        view.entry.LoadUS(6.0f, 0.0f, 176.0f, 24.152f);
        // The box travels through the data table as an int and is cast back to Box here.
        view.type(static_cast<Box>(box), text);
        QCOMPARE(view.bmiText, bmiText);
        QVERIFY2(qAbs(view.entry.BMIVal - bmi) < 0.001f, qPrintable(QString::number(view.entry.BMIVal)));
    }

    void textHelpers() {
        // A point with digits on either side counts as numeric; a lone point or an empty text does
        // not, though ReadNumber reads a lone point as 0.
        QVERIFY(BMIEntry::IsNumeric(QStringLiteral("5.")));
        QVERIFY(BMIEntry::IsNumeric(QStringLiteral(".5")));
        QVERIFY(!BMIEntry::IsNumeric(QStringLiteral(".")));
        QVERIFY(!BMIEntry::IsNumeric(QString()));
        QCOMPARE(BMIEntry::ReadNumber(QStringLiteral(".")), 0.0);
        // 11.5001 rounds to the whole number 12.
        QCOMPARE(BMIEntry::FormatWhole(11.5001), QStringLiteral("12"));
        QCOMPARE(BMIEntry::FormatThousandths(0.0), QStringLiteral("0.000"));
        // A negative value gives an empty text.
        QCOMPARE(BMIEntry::USValueText(-3.0f), QString());
        QCOMPARE(BMIEntry::USValueText(10.5f), QStringLiteral("10.5"));
        // No exponent: a box would clean "1e+05" to 105.
        QCOMPARE(BMIEntry::USValueText(100000.0f), QStringLiteral("100000"));
        // Small values also print in plain decimals.
        QCOMPARE(BMIEntry::USValueText(0.0001f), QStringLiteral("0.0001"));
    }
};

VELANTRY_TEST_MAIN(TestBMIEntry)
#include "tst_bmientry.moc"
