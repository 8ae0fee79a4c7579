/*
 * Checks the record types' derived readings and text forms, the number and text helpers behind
 * them, and the levels at which client and test records match. Most checks are data-driven: a
 * _data function builds named rows and the test function of the same name fetches each row's
 * columns by name and checks a fresh record against them. Module1 holds global state, such as the
 * last-name ordering flag, so init resets it before every test function. Two helpers in the
 * anonymous namespace build the sample clients and tests that the matching checks compare.
 */
#include "records/KeptText.h"
#include "records/Module1.h"
#include "records/NumberText.h"
#include "records/QnA_Data.h"
#include "records/SubjectData.h"
#include "records/TestData.h"
#include "support/Builders.h"
#include "support/TestEnvironment.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>

namespace {
// A NaN compares unequal to everything, itself included, so rows using it check how the code
// itself handles NaN rather than plain equality.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Builds a test dated the given day of March 2024 at 9:30 with a fixed comment, so two calls with
// the same day give records that should match and different days give different tests.
std::shared_ptr<TestData> sampleTest(int day) {
    auto t = testenv::MakeTest(QDateTime(QDate(2024, 3, day), QTime(9, 30)));
    t->Comments = QStringLiteral("fine");
    return t;
}

// Each call returns a new object with the same fields, so a test can change one client without
// touching the other.
std::shared_ptr<SubjectData> sampleClient() {
    auto s = testenv::MakeClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
    s->Age = 40;
    s->Email = QStringLiteral("ann@example.org");
    return s;
}
} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before each test function, so a flag changed by one test, such as
    // SortSubjectsByLastName in fullName, cannot leak into the next.
    void init() { Module1::ResetState(); }

    void derivedReadings_data() {
        QTest::addColumn<bool>("dilute");
        QTest::addColumn<float>("saltsIn");
        QTest::addColumn<float>("sugars");
        QTest::addColumn<float>("result");
        QTest::addColumn<float>("sugarsAdj");
        QTest::addColumn<float>("ureasEffective"); // with UreasA 1 and UreasN 2
        QTest::addColumn<QString>("saltsText");
        // Thresholds: strict greater-than switches the unit.
        QTest::newRow("diluted 3") << true << 3.0f << 2.0f << 120.0f << -8.5f << 5.0f << "120 C";
        // Just above 3 the diluted reading changes unit: the rows fit 3 times 40 giving 120 and
        // 3.01 times 0.04 giving 0.1204, and with the small result sugars stay unadjusted and urea
        // stays at UreasT, 3.
        QTest::newRow("diluted 3.01") << true << 3.01f << 2.0f << 0.1204f << 2.0f << 3.0f << "0.1 C";
        // Concentrate 75 gives 107.14286, which is 75 divided by 0.7, and sugars drop by a tenth
        // of the excess over 15: 2 minus 9.214286 gives -7.214286.
        QTest::newRow("concentrate 75")
            << false << 75.0f << 2.0f << 107.14286f << -7.214286f << 5.0f << "107.1 C";
        // Just above 75 the concentrate switches too: 75.01 gives 0.10715715, which is 75.01
        // divided by 700.
        QTest::newRow("concentrate 75.01")
            << false << 75.01f << 2.0f << 0.10715715f << 2.0f << 3.0f << "0.1 C";
        // Adjusted carbs: above 15 C units only.
        QTest::newRow("carbs adjusted s=20") << false << 14.0f << 2.0f << 20.0f << 1.5f << 3.0f << "20 C";
        // At exactly 15 sugars stay 2; the row above shows 20 giving 2 minus 0.1 times 5, which is
        // 1.5.
        QTest::newRow("carbs at s=15") << false << 10.5f << 2.0f << 15.0f << 2.0f << 3.0f << "15 C";
        // Effective urea: 35 or more adds 2.
        QTest::newRow("urea at s=35 concentrate")
            << false << 24.5f << 0.0f << 35.0f << -2.0f << 5.0f << "35 C";
        // Diluted 0.875 times 40 reaches 35 just as concentrate 24.5 does, so both paths meet the
        // urea boundary; sugars 0 minus 0.1 times 20 gives -2.
        QTest::newRow("urea at s=35 diluted") << true << 0.875f << 0.0f << 35.0f << -2.0f << 5.0f << "35 C";
        // A zero reading gives result 0, no sugar adjustment, urea 3 because 0 is under 35, and a
        // text without decimals.
        QTest::newRow("zero reading") << false << 0.0f << 0.0f << 0.0f << 0.0f << 3.0f << "0 C";
    }
    void derivedReadings() {
        QFETCH(bool, dilute);
        QFETCH(float, saltsIn);
        QFETCH(float, sugars);
        QFETCH(float, result);
        QFETCH(float, sugarsAdj);
        QFETCH(float, ureasEffective);
        QFETCH(QString, saltsText);
        // UreasA 1 and UreasN 2 are fixed for every row, so UreasT is always 3 and UreasEffective
        // is 3 or 5 depending only on the salts result.
        TestData t;
        t.SaltsDilute = dilute;
        t.SaltsIn = saltsIn;
        t.Sugars = sugars;
        t.UreasA = 1;
        t.UreasN = 2;
        QCOMPARE(t.SaltsResult(), result);
        QCOMPARE(t.SugarsAdj(), sugarsAdj);
        QCOMPARE(t.UreasT(), 3.0f);
        QCOMPARE(t.UreasEffective(), ureasEffective);
        // TextSalts rounds the result to one place and drops a trailing zero: 107.14286 shows as
        // "107.1" and 120 as "120".
        QCOMPARE(t.TextSalts(), saltsText);
    }

    void averagePhInDouble() {
        TestData t;
        t.UPH = 6.4f;
        t.SPH = 6.8f;
        // UPH counts once and SPH twice: 6.4 plus 13.6 is 20, divided by 3 gives 6.666667.
        QCOMPARE(t.APH(), 6.666667f);
        // Computed in double and rounded once: the float-only sum would differ in the last place.
        QVERIFY(t.APH() ==
                static_cast<float>((static_cast<double>(6.4f) + 2.0 * static_cast<double>(6.8f)) / 3.0));
    }

    void newTestRecord() {
        TestData t;
        // A default record has zero values throughout, so Debris 0 shows as "4M" and
        // UreasEffective is 0 because UreasT is 0 and the result 0 is under 35.
        QCOMPARE(t.TextSugars(), QStringLiteral("0"));
        QCOMPARE(t.TextUPH(), QStringLiteral("0.00"));
        QCOMPARE(t.TextSPH(), QStringLiteral("0.00"));
        QCOMPARE(t.TextSalts(), QStringLiteral("0 C"));
        QCOMPARE(t.TextDebris(), QStringLiteral("4M"));
        QCOMPARE(t.UreasEffective(), 0.0f);
        QVERIFY(!t.TDate.has_value());
        // Two default records match each other, undated as they are.
        QVERIFY(t.CheckMatch(TestData()));
    }

    // Only the record the main window makes for a new test counts as new: urine pH 0 and no date. A pH
    // that is not a number is data, not a new record.
    void untouchedNewTest_data() {
        QTest::addColumn<float>("urinePH");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<bool>("untouched");
        QTest::newRow("pH 0, no date") << 0.0f << false << true;
        QTest::newRow("pH 0, dated") << 0.0f << true << false;
        QTest::newRow("pH 6.4, no date") << 6.4f << false << false;
        QTest::newRow("pH not a number, no date") << NaN << false << false;
    }
    void untouchedNewTest() {
        QFETCH(float, urinePH);
        QFETCH(bool, dated);
        QFETCH(bool, untouched);
        TestData t;
        t.UPH = urinePH;
        if (dated)
            t.TDate = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
        // Only pH exactly 0 with no date counts; NaN is not equal to 0, so a NaN pH counts as
        // data.
        QCOMPARE(t.IsUntouchedNew(), untouched);
    }

    // Stored numbers shown in a box: shortest exact digits, never an exponent.
    void plainNumberText() {
        // Plain writes the shortest digits that read back to the same float, so 0.1f shows as
        // "0.1" and not as its longer binary expansion.
        QCOMPARE(NumberText::Plain(6.5f), QStringLiteral("6.5"));
        QCOMPARE(NumberText::Plain(0.1f), QStringLiteral("0.1"));
        QCOMPARE(NumberText::Plain(1e5f), QStringLiteral("100000"));
        QCOMPARE(NumberText::Plain(1e-4f), QStringLiteral("0.0001"));
        QCOMPARE(NumberText::Plain(-2.0f), QStringLiteral("-2"));
        // Near the float maximum, Plain writes a long digit string with no exponent, and it must
        // still parse back to exactly the same float.
        QCOMPARE(NumberText::ParseFloat(NumberText::Plain(3.4e38f)), std::optional<float>(3.4e38f));
    }

    // A text the user did not edit is stored as loaded, whatever the box made of it; an edited one takes
    // the loaded text's line breaks.
    void keptText_data() {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownNow");
        QTest::addColumn<QString>("stored");
        // The rows model a box that shows every line break as a Unicode paragraph separator.
        const QString para(QChar(QChar::ParagraphSeparator));
        // Untouched, because shownNow equals shown: the loaded text comes back with its CR LF
        // intact.
        QTest::newRow("untouched CR LF") << "a\r\nb"
                                         << "a" + para + "b"
                                         << "a" + para + "b"
                                         << "a\r\nb";
        QTest::newRow("untouched trailing blanks") << "x  "
                                                   << "x  "
                                                   << "x  "
                                                   << "x  ";
        // Edited, so each separator becomes the break the loaded text used, CR LF here, including
        // the new one before c.
        QTest::newRow("edited keeps CR LF") << "a\r\nb"
                                            << "a" + para + "b"
                                            << "a" + para + "b" + para + "c"
                                            << "a\r\nb\r\nc";
        // A loaded text with a lone CR gives its edited text lone CRs.
        QTest::newRow("edited keeps CR") << "a\rb"
                                         << "a" + para + "b"
                                         << "a" + para + "c"
                                         << "a\rc";
        // With no break in the loaded text to copy, LF is used; the no-break space passes through
        // unchanged.
        QTest::newRow("edited without breaks gets LF") << ""
                                                       << ""
                                                       << "1" + para + "2\u00a0"
                                                       << "1\n2\u00a0";
        // Without breaks, an edited text is stored as typed; the loaded text's trailing blank is
        // not carried over.
        QTest::newRow("one-line box") << "7 "
                                      << "7 "
                                      << "8"
                                      << "8";
    }
    void keptText() {
        QFETCH(QString, loaded);
        QFETCH(QString, shown);
        QFETCH(QString, shownNow);
        QFETCH(QString, stored);
        KeptText text;
        // Load keeps both the loaded and the shown text; Stored compares shownNow with the shown
        // text to choose between them.
        text.Load(loaded, shown);
        QCOMPARE(text.Stored(shownNow), stored);
    }

    void textForms_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("sugars");
        QTest::addColumn<QString>("ph");
        QTest::addColumn<QString>("urea");
        QTest::newRow("1.5") << 1.5f << "1.5"
                             << "1.50"
                             << "1.5";
        QTest::newRow("2") << 2.0f << "2"
                           << "2.00"
                           << "2";
        // One value feeds every field: sugars round to two places with trailing zeros dropped, pH
        // always keeps two places, and urea rounds to one place, so 1.257 gives 1.26, 1.26 and
        // 1.3.
        QTest::newRow("1.257") << 1.257f << "1.26"
                               << "1.26"
                               << "1.3";
        QTest::newRow("3.10") << 3.10f << "3.1"
                              << "3.10"
                              << "3.1";
        QTest::newRow("7") << 7.0f << "7"
                           << "7.00"
                           << "7";
        QTest::newRow("6.4") << 6.4f << "6.4"
                             << "6.40"
                             << "6.4";
        // A Single keeps its error: 4.05f is 4.0500002, so it shows 4.1 where a double 4.05 would not.
        QTest::newRow("4.05 single") << 4.05f << "4.05"
                                     << "4.05"
                                     << "4.1";
        // 2.675f is 2.67499995.
        QTest::newRow("2.675 single") << 2.675f << "2.67"
                                      << "2.67"
                                      << "2.7";
        // At one place 0.04 rounds to 0 and shows as "0" with no decimals.
        QTest::newRow("0.04") << 0.04f << "0.04"
                              << "0.04"
                              << "0";
        QTest::newRow("23.96") << 23.96f << "23.96"
                               << "23.96"
                               << "24";
        QTest::newRow("10") << 10.0f << "10"
                            << "10.00"
                            << "10";
    }
    void textForms() {
        QFETCH(float, value);
        QFETCH(QString, sugars);
        QFETCH(QString, ph);
        QFETCH(QString, urea);
        TestData t;
        t.Sugars = value;
        t.UPH = value;
        t.SPH = value;
        t.UreasA = value;
        t.UreasN = value;
        QCOMPARE(t.TextSugars(), sugars);
        QCOMPARE(t.TextUPH(), ph);
        QCOMPARE(t.TextSPH(), ph);
        QCOMPARE(t.TextUreasA(), urea);
        QCOMPARE(t.TextUreasN(), urea);
    }

    void textFormsIgnoreLocale() {
        // A comma-decimal default locale (Qt's and the C library's) must not change any text form.
        const QLocale saved;
        // Both Qt's default locale and the C library's numeric locale are set to use a comma, so
        // any text form that relied on either would show one.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        TestData t;
        t.Sugars = 1.257f;
        t.UPH = 6.4f;
        t.SaltsIn = 75;
        QCOMPARE(t.TextSugars(), QStringLiteral("1.26"));
        QCOMPARE(t.TextUPH(), QStringLiteral("6.40"));
        QCOMPARE(t.TextSalts(), QStringLiteral("107.1 C"));
        QCOMPARE(Module1::GetBMIText(23.44f, 0), QStringLiteral("23.4 - H"));
        // The double 2.675 lies slightly below 2.675, so it rounds down to 2.67.
        QCOMPARE(Module1::RoundTo(2.675, 2), 2.67);
        QCOMPARE(NumberText::ParseDouble(QStringLiteral("6.4")).value_or(0), 6.4);
        // setlocale returns null when the German locale is not installed; the numeric locale is
        // then set back to "C", and the Qt half of the check still runs.
        std::setlocale(LC_NUMERIC, previous ? previous : "C");
        QLocale::setDefault(saved);
    }

    void debrisTexts() {
        // Codes -1 to 3 each have their own text; -2, 4 and -9 all give ".04M".
        const std::pair<qint64, const char*> cases[] = {{-2, ".04M"}, {-1, "<4M"}, {0, "4M"},
                                                        {1, "4M+"},   {2, "4M++"}, {3, "4M+++"},
                                                        {4, ".04M"},  {-9, ".04M"}};
        for (const auto& [code, text] : cases) {
            TestData t;
            t.Debris = code;
            QCOMPARE(t.TextDebris(), QString::fromUtf8(text));
        }
    }

    void roundTo_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("places");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.0 at 2") << 2.0 << qint64(2) << 2.0 << "2";
        QTest::newRow("10.0 at 1") << 10.0 << qint64(1) << 10.0 << "10";
        QTest::newRow("0.0 at 2") << 0.0 << qint64(2) << 0.0 << "0";
        QTest::newRow("23.44 at 1") << 23.44 << qint64(1) << 23.4 << "23.4";
        QTest::newRow("23.96 at 1") << 23.96 << qint64(1) << 24.0 << "24";
        QTest::newRow("0.05 at 2") << 0.05 << qint64(2) << 0.05 << "0.05";
        QTest::newRow("7.5 at 2") << 7.5 << qint64(2) << 7.5 << "7.5";
        QTest::newRow("-1.26 at 1") << -1.26 << qint64(1) << -1.3 << "-1.3";
        // The widened float is 2.67499995, so it rounds down to 2.67 at two places.
        QTest::newRow("widened single 2.675f") << static_cast<double>(2.675f) << qint64(2) << 2.67 << "2.67";
        QTest::newRow("100.05 at 1") << 100.06 << qint64(1) << 100.1 << "100.1";
        // -0.04 rounds to negative zero, and Rounded shows it as "0" without a sign.
        QTest::newRow("-0.04 at 1") << -0.04 << qint64(1) << -0.0 << "0";
        // A seven-digit whole part keeps both decimal places, with no exponent in the text.
        QTest::newRow("1234567.891 at 2") << 1234567.891 << qint64(2) << 1234567.89 << "1234567.89";
    }
    void roundTo() {
        QFETCH(double, value);
        QFETCH(qint64, places);
        QFETCH(double, expected);
        QFETCH(QString, text);
        const double rounded = Module1::RoundTo(value, places);
        QCOMPARE(rounded, expected);
        // Rounded drops trailing zeros, so 2.0 at two places shows as "2" and 7.5 as "7.5".
        QCOMPARE(NumberText::Rounded(rounded, static_cast<int>(places)), text);
    }

    void bmiText_data() {
        QTest::addColumn<float>("bmi");
        QTest::addColumn<QString>("text");
        // The bands use strict greater-than: 30 is OW but 30.04 is OB, though both show as "30"
        // after one-place rounding; likewise 28 is H and 28.01 OW, 19 is UW and 19.01 H.
        QTest::newRow("30") << 30.0f << "30 - OW";
        QTest::newRow("30.04") << 30.04f << "30 - OB";
        QTest::newRow("28") << 28.0f << "28 - H";
        QTest::newRow("28.01") << 28.01f << "28 - OW";
        QTest::newRow("19") << 19.0f << "19 - UW";
        QTest::newRow("19.01") << 19.01f << "19 - H";
        QTest::newRow("0") << 0.0f << "0 - UW";
        QTest::newRow("23.44") << 23.44f << "23.4 - H";
        QTest::newRow("31") << 31.0f << "31 - OB";
        // A NaN fails every greater-than test, so it falls into UW, and its number shows as "nan".
        QTest::newRow("NaN") << NaN << "nan - UW";
    }
    void bmiText() {
        QFETCH(float, bmi);
        QFETCH(QString, text);
        // Genders 0 to 2 all give the same text; TestData::TextBMI below must agree with it.
        for (qint64 gender : {0, 1, 2})
            QCOMPARE(Module1::GetBMIText(bmi, gender), text);
        TestData t;
        t.BMIValue = bmi;
        QCOMPARE(t.TextBMI(2), text);
    }

    void unitConversions() {
        QCOMPARE(Module1::ConvertKGToLbs(0), 0.0f);
        QCOMPARE(Module1::ConvertInchesToMeters(0), 0.0f);
        QCOMPARE(Module1::ConvertLbsToKG(0), 0.0f);
        QCOMPARE(Module1::ConvertMetersToInches(0), 0.0f);
        // Inches go to meters by 39.37007874 and come back by 39.37: 70 does not survive the trip.
        const float meters = Module1::ConvertInchesToMeters(70);
        // 70 divided by 39.37007874 gives 1.778.
        QCOMPARE(meters, 1.778f);
        // QCOMPARE on floats is fuzzy enough to call 69.99986 and 70 equal: compare exactly.
        QVERIFY(Module1::ConvertMetersToInches(meters) == 69.99986f);
        QVERIFY(Module1::ConvertMetersToInches(meters) != 70.0f);
        // 150 lbs gives 68.03886 kg, and this pair of conversions returns exactly 150, unlike the
        // inches round trip.
        const float kg = Module1::ConvertLbsToKG(150);
        QCOMPARE(kg, 68.03886f);
        QVERIFY(Module1::ConvertKGToLbs(kg) == 150.0f);
    }

    void newClient() {
        SubjectData s;
        // A new client has no tests, a first questionnaire slot with 10 unset values, an empty
        // second slot, and a BMI of 0 that the usual bands show as "0 - UW".
        QCOMPARE(s.NumTests(), qint64(0));
        QVERIFY(s.QnA_List[0]);
        QCOMPARE(s.QnA_List[0]->NumVals(), qint64(10));
        QVERIFY(!s.QnA_List[0]->IsSet);
        for (const auto& v : s.QnA_List[0]->Value)
            QVERIFY(!v.has_value());
        QVERIFY(!s.QnA_List[1]);
        QCOMPARE(s.SkinTone, qint64(0));
        QCOMPARE(s.TextBMI(), QStringLiteral("0 - UW"));
    }

    void fullName() {
        SubjectData s;
        s.FName = QStringLiteral("Ann");
        s.LName = QStringLiteral("Lee");
        // The flag is read on every call: "Lee, Ann" when it is set, "Ann Lee" when it is cleared.
        Module1::SortSubjectsByLastName = true;
        QCOMPARE(s.FullName(), QStringLiteral("Lee, Ann"));
        Module1::SortSubjectsByLastName = false; // followed at the next call, nothing cached
        QCOMPARE(s.FullName(), QStringLiteral("Ann Lee"));
        s.FName.clear();
        // An empty first name keeps the joining space, and an empty last name keeps the comma and
        // space.
        QCOMPARE(s.FullName(), QStringLiteral(" Lee"));
        Module1::SortSubjectsByLastName = true;
        s.FName = QStringLiteral("Ann");
        s.LName.clear();
        QCOMPARE(s.FullName(), QStringLiteral(", Ann"));
        s.FName.clear();
        QCOMPARE(s.FullName(), QStringLiteral(", "));
    }

    void clientMatchLevels() {
        auto a = sampleClient();
        auto b = sampleClient();
        // Level 3 is a full match, whether against the record itself or against an equal copy.
        QCOMPARE(a->CheckMatch(*a), qint64(3));
        QCOMPARE(a->CheckMatch(*b), qint64(3)); // both without tests

        // Level 0: either name differs, whatever else is equal.
        b->FName = QStringLiteral("Anne");
        // A different first or last name gives level 0 whatever else is equal.
        QCOMPARE(a->CheckMatch(*b), qint64(0));
        b = sampleClient();
        b->LName = QStringLiteral("Li");
        QCOMPARE(a->CheckMatch(*b), qint64(0));

        // Level 1 is decided before the tests: one text differs and the test counts differ too.
        b = sampleClient();
        // One differing text field gives level 1 even though the test counts also differ, so the
        // text check comes first.
        b->Phone3 = QStringLiteral("555");
        b->Tests.push_back(sampleTest(1));
        QCOMPARE(a->CheckMatch(*b), qint64(1));

        // Level 2: 2 against 3 tests; same tests in another order.
        a = sampleClient();
        b = sampleClient();
        a->Tests = {sampleTest(1), sampleTest(2)};
        b->Tests = {sampleTest(1), sampleTest(2), sampleTest(3)};
        // Equal text fields with test lists differing in length or order give level 2; only equal
        // lists in the same order give 3.
        QCOMPARE(a->CheckMatch(*b), qint64(2));
        b->Tests = {sampleTest(2), sampleTest(1)};
        QCOMPARE(a->CheckMatch(*b), qint64(2));
        b->Tests = {sampleTest(1), sampleTest(2)};
        QCOMPARE(a->CheckMatch(*b), qint64(3));

        // Questionnaire answers take no part.
        b->QnA_List[0]->Value[3] = QStringLiteral("yes");
        // Even a set answer in the questionnaire leaves the level at 3.
        b->QnA_List[0]->IsSet = true;
        QCOMPARE(a->CheckMatch(*b), qint64(3));
    }

    void clientNaNRule() {
        // A NaN personal Single differs even from itself; a test's NaN Single matches anything.
        auto a = sampleClient();
        a->HeightFeet = NaN;
        // A NaN HeightFeet makes a client differ from itself, so a self-match drops to level 1.
        QCOMPARE(a->CheckMatch(*a), qint64(1));
        auto t = sampleTest(1);
        t->BPS = NaN;
        // A test with a NaN BPS matches itself and a test with a number there, in both directions.
        QVERIFY(t->CheckMatch(*t));
        auto u = sampleTest(1);
        QVERIFY(t->CheckMatch(*u));
        QVERIFY(u->CheckMatch(*t));
        auto z = sampleClient();
        // -0.0 and 0.0 compare equal as floats, so ages of -0 and 0 still give level 3.
        z->Age = -0.0f;
        auto y = sampleClient();
        y->Age = 0.0f;
        QCOMPARE(z->CheckMatch(*y), qint64(3));
    }

    void testMatch() {
        auto a = sampleTest(1);
        auto copy = std::make_shared<TestData>(*a);
        QVERIFY(a->CheckMatch(*copy));
        copy->TDate.reset();
        // A dated and an undated test never match, in either direction.
        QVERIFY(!a->CheckMatch(*copy));
        QVERIFY(!copy->CheckMatch(*a));
        copy = std::make_shared<TestData>(*a);
        copy->Comments = QStringLiteral("other");
        QVERIFY(!a->CheckMatch(*copy));
        copy->Comments = QStringLiteral("FINE"); // differs only in case: still a different text
        QVERIFY(!a->CheckMatch(*copy));
        copy = std::make_shared<TestData>(*a);
        // The same moment given in UTC still matches, so dates are compared as points in time.
        copy->TDate = a->TDate->toUTC(); // same point in time
        QVERIFY(a->CheckMatch(*copy));
        // Temperature is a text, and a changed text breaks the match.
        copy->Temperature = QStringLiteral("98.6");
        QVERIFY(!a->CheckMatch(*copy));
    }

    void answerSets() {
        QnA_Data target;
        // Set_Num(10) gives 10 values, each unset.
        target.Set_Num(10);
        target.IsSet = true;
        QnA_Data nulls;
        nulls.Set_Num(10);
        // Copying an all-unset source takes its size and clears IsSet, even though the target was
        // set.
        target.CopyFrom(nulls);
        QCOMPARE(target.NumVals(), qint64(10));
        QVERIFY(!target.IsSet);

        QnA_Data empties;
        empties.Set_Num(10);
        for (auto& v : empties.Value)
            v = QString();
        // Empty but present texts count as answers, so IsSet becomes true.
        target.CopyFrom(empties);
        QVERIFY(target.IsSet); // an empty text is an answer

        QnA_Data last;
        last.Set_Num(10);
        last.Value[9] = QStringLiteral("x");
        // One value at the last index is enough to set IsSet; Value[0], empty before, is unset
        // after the copy, so CopyFrom replaces every value.
        target.CopyFrom(last);
        QVERIFY(target.IsSet);
        QVERIFY(!target.Value[0].has_value());
        QCOMPARE(*target.Value[9], QStringLiteral("x"));

        // Copying from itself keeps the values and IsSet.
        target.CopyFrom(target); // itself as source keeps the values
        QCOMPARE(*target.Value[9], QStringLiteral("x"));
        QVERIFY(target.IsSet);

        QnA_Data none;
        // A source never sized gives zero values and IsSet false.
        target.CopyFrom(none);
        QCOMPARE(target.NumVals(), qint64(0));
        QVERIFY(!target.IsSet);

        QnA_Data kept;
        kept.IsSet = true;
        // Resizing to 0 leaves IsSet as it was.
        kept.Set_Num(0);
        QVERIFY(kept.IsSet); // Set_Num never changes IsSet
    }
};

VELANTRY_TEST_MAIN(TestRecords)
#include "tst_records.moc"
