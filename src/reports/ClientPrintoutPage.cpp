/*
 * Fills the HTML template of a client printout. Each placeholder is an HTML comment built by
 * marker, and BuildPage passes it with the client's value to ReportText::ReplaceFirst. Free text
 * goes through EscapeHtml, and notes go through ReportText::FormatText. TestRows turns the tests
 * into table rows with the TestData text methods, and the number helpers print nothing for values
 * that are 0, negative or not a number. With onlyTests set, only the date, the name and the test
 * rows are filled.
 */
#include "reports/ClientPrintoutPage.h"

#include "pages/ReportText.h"
#include "records/NumberText.h"

#include <QLocale>
#include <array>

namespace ClientPrintoutPage {

namespace {

using ReportText::EscapeHtml;

QString marker(const char* name) {
    // "AGE" gives "<!-- QZAGE -->".
    return QStringLiteral("<!-- QZ") + QLatin1String(name) + QStringLiteral(" -->");
}

// A number the way the client form shows it, for a value that is above 0 (not a number is not).
QString positiveNumber(float value) {
    // Plain keeps an exponent out of the text; a NaN fails the test and prints nothing.
    return value > 0.0f ? NumberText::Plain(value).trimmed() : QString();
}

QString stackedCell(const QString& upper, const QString& lower) {
    // Puts upper over a rule line and lower beneath it in one cell, for pairs such as urine over
    // saliva pH.
    return QStringLiteral("<td><table border='0' align='center' cellpadding='0' cellspacing='0'><tr><td "
                          "style='border-bottom:1px solid #000000; padding-bottom:1px;' align='center'>") +
           upper + QStringLiteral("</td></tr>") + QStringLiteral("<tr><td align='center'>") + lower +
           QStringLiteral("</td></tr></table></td>");
}

QString centredCell(const QString& text) {
    return QStringLiteral("<td align='center'>") + text + QStringLiteral("</td>");
}

} // namespace

QString GetSkinColor(qint64 row) {
    static const std::array<const char*, 10> colours{"#ffd2b2", "#fac096", "#f5ad7a", "#f09c60", "#eb8b46",
                                                     "#e57a2e", "#e06b16", "#cc5500", "#994000", "#4d2000"};
    // Rows 1 to 10 index the table from 0; any other row gives an empty colour.
    if (row < 1 || row > 10)
        return QString();
    return QLatin1String(colours[static_cast<std::size_t>(row - 1)]);
}

QString SkinColorOfTone(qint64 tone) {
    // Tones 1 to 4 map to colour rows 2, 4, 8 and 10, so tone 3 gives row 8.
    static const std::array<qint64, 4> rows{2, 4, 8, 10};
    if (tone < 1 || tone > 4)
        return QString();
    return GetSkinColor(rows[static_cast<std::size_t>(tone - 1)]);
}

QString GenderText(qint64 gender) {
    switch (gender) {
    case 1:
        return QStringLiteral("Male");
    case 2:
        return QStringLiteral("Female");
    default:
        return QString();
    }
}

QString MaritalText(qint64 marital) {
    switch (marital) {
    case 1:
        return QStringLiteral("Single");
    case 2:
        return QStringLiteral("Married");
    case 3:
        return QStringLiteral("Divorced");
    case 4:
        return QStringLiteral("Widowed");
    default:
        return QString();
    }
}

QString AgeText(float age) {
    return positiveNumber(age);
}

QString HeightText(float feet, float inches) {
    // The negated test also turns a NaN height away; inches print even when 0, as in 5'0".
    if (!(feet > 0.0f))
        return QString();
    return positiveNumber(feet) + QLatin1Char('\'') + NumberText::Plain(inches).trimmed() + QLatin1Char('"');
}

QString WeightText(float pounds) {
    if (!(pounds > 0.0f))
        return QString();
    return positiveNumber(pounds) + QStringLiteral("lbs");
}

QString BMIText(const SubjectData& subject) {
    // A client without a BMI prints nothing, as for age, height and weight.
    return subject.BMIResult > 0.0f ? subject.TextBMI() : QString();
}

QString CityStateZip(const SubjectData& subject) {
    // An empty city, state or zip blanks the whole line rather than printing part of it.
    if (subject.AddressCity.isEmpty() || subject.AddressState.isEmpty() || subject.AddressZip.isEmpty())
        return QString();
    return subject.AddressCity + QStringLiteral(", ") + subject.AddressState + QLatin1Char(' ') +
           subject.AddressZip;
}

QString TestRows(const SubjectData& subject) {
    // A default QLocale, so dates and times follow the application's default locale.
    const QLocale locale;
    QString rows;
    for (const auto& test : subject.Tests) {
        QString date;
        QString time;
        // A test without a date, or with an invalid one, gets empty date and time cells.
        if (test->TDate && test->TDate->isValid()) {
            date = locale.toString(test->TDate->date(), QLocale::ShortFormat);
            time = locale.toString(test->TDate->time(), QLocale::ShortFormat);
        }
        // Columns are date, time, sugars, urine over saliva pH, salts, debris, and nitrate over
        // ammonia.
        rows += QStringLiteral("<tr>") + centredCell(date) + centredCell(time) +
                centredCell(test->TextSugars()) + stackedCell(test->TextUPH(), test->TextSPH()) +
                centredCell(test->TextSalts()) + centredCell(test->TextDebris()) +
                stackedCell(test->TextUreasN(), test->TextUreasA());
    }
    return rows;
}

QString DateTimeText(const QDateTime& moment) {
    const QLocale locale;
    return locale.toString(moment.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
           locale.toString(moment.time(), QLocale::ShortFormat);
}

QString BuildPage(const QString& templateText, const SubjectData& s, bool onlyTests, const QDateTime& now) {
    QString page = templateText;
    // Placeholders skipped here stay in the page as HTML comments, which a browser does not
    // display.
    if (!onlyTests) {
        ReportText::ReplaceFirst(page, marker("GENDER"), GenderText(s.Gender));
        ReportText::ReplaceFirst(page, marker("AGE"), AgeText(s.Age));
        ReportText::ReplaceFirst(page, marker("MARITAL"), MaritalText(s.Marital));
        ReportText::ReplaceFirst(page, marker("SKINCOLOR"), SkinColorOfTone(s.SkinTone));
        // The tone code prints as a number even when 0, while its colour is then empty.
        ReportText::ReplaceFirst(page, marker("SKINTONE"), QString::number(s.SkinTone));
        ReportText::ReplaceFirst(page, marker("OCCUPATION"), EscapeHtml(s.Occupation));
        ReportText::ReplaceFirst(page, marker("RELIGION"), EscapeHtml(s.Religion));
        ReportText::ReplaceFirst(page, marker("HEIGHT"), HeightText(s.HeightFeet, s.HeightInches));
        ReportText::ReplaceFirst(page, marker("WEIGHT"), WeightText(s.WeightPounds));
        ReportText::ReplaceFirst(page, marker("BMI"), BMIText(s));
        ReportText::ReplaceFirst(page, marker("ADDRESS1"), EscapeHtml(s.Address1));
        ReportText::ReplaceFirst(page, marker("ADDRESS2"), EscapeHtml(CityStateZip(s)));
        ReportText::ReplaceFirst(page, marker("EMAIL"), EscapeHtml(s.Email));
        ReportText::ReplaceFirst(page, marker("PHMAIN"), EscapeHtml(s.Phone1));
        ReportText::ReplaceFirst(page, marker("PHCELL"), EscapeHtml(s.Phone2));
        ReportText::ReplaceFirst(page, marker("PHFAX"), EscapeHtml(s.Phone3));
        ReportText::ReplaceFirst(page, marker("NOTES"), ReportText::FormatText(s.Notes));
    }
    // The time comes from the caller rather than the clock.
    ReportText::ReplaceFirst(page, marker("DATE"), DateTimeText(now));
    ReportText::ReplaceFirst(page, marker("NAME"), EscapeHtml(s.FullName()));
    ReportText::ReplaceFirst(page, marker("TESTDATA"), TestRows(s));
    return page;
}

} // namespace ClientPrintoutPage
