/*
 * Tests the client printout builder: choosing the template, rendering test rows, and filling the
 * page's comment markers from one subject. Each slot builds a SubjectData (often from jane() and
 * test()) and compares BuildPage or TestRows output with exact HTML. init() resets Module1 state
 * before every slot, so a slot that needs last-name order must set the flag itself. Every page
 * uses the fixed kNow, so the date text is always "3/5/24, 2:07 PM".
 */
#include "records/Module1.h"
#include "reports/ClientPrintoutPage.h"
#include "support/TestEnvironment.h"

using namespace ClientPrintoutPage;

namespace {

// Every marker of the full sheet once, in an order unlike the order of replacement.
const QString kFullTemplate = QStringLiteral(
    "<body onload='//<!-- PRINTNOW -->'>[<!-- QZNAME -->|<!-- QZDATE -->]"
    "g=<!-- QZGENDER -->;a=<!-- QZAGE -->;m=<!-- QZMARITAL -->;c=<!-- QZSKINCOLOR -->;t=<!-- QZSKINTONE -->;"
    "o=<!-- QZOCCUPATION -->;r=<!-- QZRELIGION -->;h=<!-- QZHEIGHT -->;w=<!-- QZWEIGHT -->;b=<!-- QZBMI -->;"
    "a1=<!-- QZADDRESS1 -->;a2=<!-- QZADDRESS2 -->;e=<!-- QZEMAIL -->;pm=<!-- QZPHMAIN -->;"
    "pc=<!-- QZPHCELL -->;pf=<!-- QZPHFAX -->;n=<!-- QZNOTES -->;<table><!-- QZTESTDATA --></table>");

// The seconds (30) never appear in the printed date, so the expected strings show only hours and
// minutes.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 30));

// Sugars, SaltsIn and Debris are fixed, so every row built here has the same "2.5", "20 C" and
// "4M+" cells; only the date, the pH pair and the urea pair vary.
std::shared_ptr<TestData> test(const QDateTime& when, float uph, float sph, float ureasN, float ureasA) {
    auto t = std::make_shared<TestData>();
    t->TDate = when;
    t->Sugars = 2.5f;
    t->UPH = uph;
    t->SPH = sph;
    t->SaltsIn = 14.0f;
    t->Debris = 1;
    t->UreasN = ureasN;
    t->UreasA = ureasA;
    return t;
}

// Fills every personal field so that fullPage reaches each marker. Gender 2 prints "Female",
// Marital 2 prints "Married", and SkinTone 3 prints "#cc5500". The two-line Notes value checks the
// newline-to-<br> conversion.
SubjectData jane() {
    SubjectData s;
    s.FName = QStringLiteral("Jane");
    s.LName = QStringLiteral("Doe");
    s.Gender = 2;
    s.Age = 42;
    s.Marital = 2;
    s.SkinTone = 3;
    s.Occupation = QStringLiteral("Nurse");
    s.Religion = QStringLiteral("None");
    s.HeightFeet = 5;
    s.HeightInches = 6.5f;
    s.WeightPounds = 140;
    s.BMIResult = 22.6f;
    s.Address1 = QStringLiteral("1 Elm St");
    s.AddressCity = QStringLiteral("Springfield");
    s.AddressState = QStringLiteral("IL");
    s.AddressZip = QStringLiteral("62701");
    s.Email = QStringLiteral("jane@example.org");
    s.Phone1 = QStringLiteral("555-0100");
    s.Phone2 = QStringLiteral("555-0101");
    s.Phone3 = QStringLiteral("555-0102");
    s.Notes = QStringLiteral("Line one\nLine two");
    return s;
}

// Builds the expected markup for a cell that shows two values one above the other, split by a
// bottom border. TestRows uses this cell for UPH over SPH and for UreasN over UreasA.
QString stacked(const char* upper, const char* lower) {
    return QStringLiteral("<td><table border='0' align='center' cellpadding='0' cellspacing='0'><tr><td "
                          "style='border-bottom:1px solid #000000; padding-bottom:1px;' align='center'>") +
           QLatin1String(upper) + QStringLiteral("</td></tr><tr><td align='center'>") + QLatin1String(lower) +
           QStringLiteral("</td></tr></table></td>");
}

} // namespace

class TestClientPrintout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without this reset, SortSubjectsByLastName set in fullPage could carry over into later slots
    // and change how names print.
    void init() { Module1::ResetState(); }

    void templateChoice() {
        QCOMPARE(TemplateName(false), QStringLiteral("Velantry Subject Printout.htm"));
        QCOMPARE(TemplateName(true), QStringLiteral("Velantry Subject Printout Tests Only.htm"));
    }

    // One test row: seven cells, pH and ureas stacked, and no closing </tr>; the next row's <tr> follows
    // directly. A test without a date has empty date and time cells.
    void testRows() {
        SubjectData s;
        // pH prints with two decimals (6.4 gives "6.40"), while ureas use the shortest form (3.0
        // gives "3"). The date and hour have no leading zero ("1/9/24", "8:05 AM").
        s.Tests.push_back(test(QDateTime(QDate(2024, 1, 9), QTime(8, 5)), 6.4f, 6.75f, 3.0f, 2.5f));
        auto undated = test(QDateTime(), 7.0f, 7.0f, 1.0f, 1.0f);
        // TDate is optional. Resetting it, rather than only passing an empty QDateTime, is what
        // gives the empty date and time cells.
        undated->TDate.reset();
        s.Tests.push_back(undated);
        const QString first =
            QStringLiteral("<tr><td align='center'>1/9/24</td><td align='center'>8:05 AM</td>"
                           "<td align='center'>2.5</td>") +
            stacked("6.40", "6.75") +
            QStringLiteral("<td align='center'>20 C</td><td align='center'>4M+</td>") + stacked("3", "2.5");
        const QString second = QStringLiteral("<tr><td align='center'></td><td align='center'></td>"
                                              "<td align='center'>2.5</td>") +
                               stacked("7.00", "7.00") +
                               QStringLiteral("<td align='center'>20 C</td><td align='center'>4M+</td>") +
                               stacked("1", "1");
        QCOMPARE(TestRows(s), first + second);
        // A subject with no tests yields an empty string, not an empty row.
        QCOMPARE(TestRows(SubjectData()), QString());
    }

    void fullPage() {
        // With this flag on, the name prints as "Doe, Jane". testsOnlyPage, running on reset
        // state, expects "Jane Doe".
        Module1::SortSubjectsByLastName = true;
        SubjectData s = jane();
        s.Tests.push_back(test(QDateTime(QDate(2024, 1, 9), QTime(8, 5)), 6.4f, 6.75f, 3.0f, 2.5f));
        // Worked values: 5 feet and 6.5 inches give 5'6.5", 140 gives "140lbs", and BMI 22.6 gives
        // "22.6 - H". City, state and zip join as "Springfield, IL 62701". The PRINTNOW marker is
        // not filled and stays as it was.
        const QString expected =
            QStringLiteral("<body onload='//<!-- PRINTNOW -->'>[Doe, Jane|3/5/24, 2:07 PM]"
                           "g=Female;a=42;m=Married;c=#cc5500;t=3;o=Nurse;r=None;h=5'6.5\";w=140lbs;"
                           "b=22.6 - H;a1=1 Elm St;a2=Springfield, IL 62701;e=jane@example.org;pm=555-0100;"
                           "pc=555-0101;pf=555-0102;n=Line one<br>Line two;<table>") +
            TestRows(s) + QStringLiteral("</table>");
        // The table body is taken from TestRows itself, so this slot checks where the rows are
        // placed and testRows checks what they contain.
        QCOMPARE(BuildPage(kFullTemplate, s, false, kNow), expected);
    }

    // The tests-only sheet fills the date, the name and the tests; any personal marker stays a comment.
    void testsOnlyPage() {
        const SubjectData s = jane();
        const QString page = BuildPage(kFullTemplate, s, true, kNow);
        QVERIFY(page.startsWith(QStringLiteral("<body onload='//<!-- PRINTNOW -->'>[Jane Doe|3/5/24, 2:07 PM]"
                                               "g=<!-- QZGENDER -->;a=<!-- QZAGE -->;")));
        // jane() has no tests, so the tests-only sheet leaves the table empty while the notes
        // marker stays a comment.
        QVERIFY(page.contains(QStringLiteral("n=<!-- QZNOTES -->;<table></table>")));
    }

    // Empty and out-of-range personal data print nothing; a stored tone prints its number in every case.
    void personalData_data() {
        QTest::addColumn<qint64>("gender");
        QTest::addColumn<qint64>("marital");
        QTest::addColumn<qint64>("tone");
        QTest::addColumn<float>("age");
        QTest::addColumn<float>("feet");
        QTest::addColumn<float>("inches");
        QTest::addColumn<float>("pounds");
        QTest::addColumn<float>("bmi");
        QTest::addColumn<QString>("expected");
        // NaN counts as empty for every float column, just like zero or a negative value.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("all empty") << qint64(0) << qint64(0) << qint64(0) << 0.f << 0.f << 0.f << 0.f << 0.f
                                   << "g=;a=;m=;c=;t=0;h=;w=;b=";
        QTest::newRow("out of range") << qint64(3) << qint64(5) << qint64(12) << -1.f << -5.f << 3.f << nan
                                      << -2.f << "g=;a=;m=;c=;t=12;h=;w=;b=";
        // Height needs a nonzero feet value: 0 feet with 11 inches prints nothing.
        QTest::newRow("no feet, some inches") << qint64(1) << qint64(1) << qint64(1) << nan << 0.f << 11.f
                                              << 0.f << nan << "g=Male;a=;m=Single;c=#fac096;t=1;h=;w=;b=";
        QTest::newRow("whole feet") << qint64(2) << qint64(3) << qint64(2) << 7.f << 6.f << 0.f << 180.25f
                                    << 31.f
                                    << "g=Female;a=7;m=Divorced;c=#f09c60;t=2;h=6'0\";w=180.25lbs;b=31 - OB";
        // An age of 0.5 still prints, while a weight of 0 prints nothing. BMI 12 gets "UW" and 31
        // gets "OB", against "H" for 22.6 in fullPage.
        QTest::newRow("darkest swatch") << qint64(0) << qint64(4) << qint64(4) << 0.5f << 4.f << 2.5f << 0.f
                                        << 12.f << "g=;a=0.5;m=Widowed;c=#4d2000;t=4;h=4'2.5\";w=;b=12 - UW";
        QTest::newRow("tone above the swatches") << qint64(0) << qint64(0) << qint64(5) << 0.f << 0.f << 0.f
                                                 << 0.f << 0.f << "g=;a=;m=;c=;t=5;h=;w=;b=";
    }
    void personalData() {
        QFETCH(qint64, gender);
        QFETCH(qint64, marital);
        QFETCH(qint64, tone);
        QFETCH(float, age);
        QFETCH(float, feet);
        QFETCH(float, inches);
        QFETCH(float, pounds);
        QFETCH(float, bmi);
        QFETCH(QString, expected);
        SubjectData s;
        s.Gender = gender;
        s.Marital = marital;
        s.SkinTone = tone;
        s.Age = age;
        s.HeightFeet = feet;
        s.HeightInches = inches;
        s.WeightPounds = pounds;
        s.BMIResult = bmi;
        const QString templ =
            QStringLiteral("g=<!-- QZGENDER -->;a=<!-- QZAGE -->;m=<!-- QZMARITAL -->;"
                           "c=<!-- QZSKINCOLOR -->;t=<!-- QZSKINTONE -->;h=<!-- QZHEIGHT -->;"
                           "w=<!-- QZWEIGHT -->;b=<!-- QZBMI -->");
        // The template holds only the eight personal markers, so each row's expected string covers
        // the whole output.
        QCOMPARE(BuildPage(templ, s, false, kNow), expected);
    }

    void skinColours() {
        // GetSkinColor accepts 1 to 10; 0 and 11 give an empty string.
        QCOMPARE(GetSkinColor(1), QStringLiteral("#ffd2b2"));
        QCOMPARE(GetSkinColor(10), QStringLiteral("#4d2000"));
        QCOMPARE(GetSkinColor(0), QString());
        QCOMPARE(GetSkinColor(11), QString());
        // SkinColorOfTone maps tones 1 to 4 onto colours 2, 4, 8 and 10 of GetSkinColor. This is
        // why tone 4 in personalData shows "#4d2000", the colour of 10.
        const QStringList swatches{SkinColorOfTone(1), SkinColorOfTone(2), SkinColorOfTone(3),
                                   SkinColorOfTone(4)};
        QCOMPARE(swatches,
                 (QStringList{GetSkinColor(2), GetSkinColor(4), GetSkinColor(8), GetSkinColor(10)}));
        QCOMPARE(SkinColorOfTone(0), QString());
        QCOMPARE(SkinColorOfTone(-1), QString());
    }

    // The second address line needs city, state and zip; the first is filled as usual.
    void secondAddressLine() {
        SubjectData s = jane();
        // With the zip missing, the whole second line is left empty rather than printed in part.
        s.AddressZip.clear();
        const QString templ = QStringLiteral("<!-- QZADDRESS1 -->|<!-- QZADDRESS2 -->");
        QCOMPARE(BuildPage(templ, s, false, kNow), QStringLiteral("1 Elm St|"));
    }

    void notes_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LF") << "a\nb"
                            << "a<br>b";
        QTest::newRow("CR") << "a\rb"
                            << "a<br>b";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a<br>b";
        // CR LF is a single break, but LF followed by CR gives two.
        QTest::newRow("LF CR is two") << "a\n\rb"
                                      << "a<br><br>b";
        QTest::newRow("blank lines") << "a\n\n\r\n"
                                     << "a<br><br><br>";
        QTest::newRow("two blanks") << "a  b"
                                    << "a&nbsp;&nbsp;b";
        // Blanks become &nbsp; in pairs, and an odd blank left over stays a plain space: three
        // blanks give "&nbsp;&nbsp; ".
        QTest::newRow("three blanks") << "a   b"
                                      << "a&nbsp;&nbsp; b";
        QTest::newRow("four blanks") << "    "
                                     << "&nbsp;&nbsp;&nbsp;&nbsp;";
        QTest::newRow("one blank") << "a b"
                                   << "a b";
        // Ampersands are escaped as well, so an existing entity such as "&amp;" prints as literal
        // text.
        QTest::newRow("markup") << "<b>&amp;\"x'</b>"
                                << "&lt;b&gt;&amp;amp;&quot;x&#39;&lt;/b&gt;";
        QTest::newRow("empty") << ""
                               << "";
    }
    void notes() {
        QFETCH(QString, notes);
        QFETCH(QString, expected);
        SubjectData s;
        s.Notes = notes;
        QCOMPARE(BuildPage(QStringLiteral("<!-- QZNOTES -->"), s, false, kNow), expected);
    }

    // Client texts are escaped, so a note holding a marker cannot take the marker's place and markup in a
    // text stays text.
    void hostileTexts() {
        SubjectData s;
        s.FName = QStringLiteral("<img src=x onerror=alert(1)>");
        s.LName = QStringLiteral("&amp;");
        s.Notes = QStringLiteral("<!-- QZNAME --><script>window.__pwned=1</script>");
        // Occupation holds the religion marker. Because the value is escaped before it is
        // inserted, the template's own religion marker is still the one filled with "R".
        s.Occupation = QStringLiteral("<!-- QZRELIGION -->");
        s.Religion = QStringLiteral("R");
        s.Email = QStringLiteral("\"><script>x</script>");
        const QString templ =
            QStringLiteral("n=<!-- QZNOTES -->;o=<!-- QZOCCUPATION -->;r=<!-- QZRELIGION -->;"
                           "e=<!-- QZEMAIL -->;[<!-- QZNAME -->]");
        QCOMPARE(BuildPage(templ, s, false, kNow),
                 QStringLiteral("n=&lt;!-- QZNAME --&gt;&lt;script&gt;window.__pwned=1&lt;/script&gt;;"
                                "o=&lt;!-- QZRELIGION --&gt;;r=R;e=&quot;&gt;&lt;script&gt;x&lt;/script&gt;;"
                                "[&lt;img src=x onerror=alert(1)&gt; &amp;amp;]"));
    }

    // Only the first occurrence of a marker is filled; a marker the template lacks changes nothing.
    void firstOccurrenceOnly() {
        const SubjectData s = jane();
        // Tests-only mode still fills the name and date. The second QZNAME marker is left as it is
        // because only the first occurrence is replaced.
        QCOMPARE(BuildPage(QStringLiteral("<!-- QZNAME --> <!-- QZNAME --> <!-- QZDATE -->"), s, true, kNow),
                 QStringLiteral("Jane Doe <!-- QZNAME --> 3/5/24, 2:07 PM"));
        QCOMPARE(BuildPage(QStringLiteral("plain"), s, false, kNow), QStringLiteral("plain"));
        // An empty template gives an empty page, whatever the subject holds.
        QCOMPARE(BuildPage(QString(), s, false, kNow), QString());
    }
};

VELANTRY_TEST_MAIN(TestClientPrintout)
#include "tst_clientprintout.moc"
