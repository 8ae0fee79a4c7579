#pragma once

#include "records/SubjectData.h"

#include <QDateTime>
#include <QString>

// The client printout: one client's personal and contact data, notes and tests (or the tests alone),
// filled into an HTML template. Every client text is HTML-escaped before it enters the page.
namespace ClientPrintoutPage {

// The template files, in the application's Resources folder.
inline const QString FullTemplateName = QStringLiteral("Velantry Subject Printout.htm");
inline const QString TestsOnlyTemplateName = QStringLiteral("Velantry Subject Printout Tests Only.htm");
inline QString TemplateName(bool onlyTests) {
    return onlyTests ? TestsOnlyTemplateName : FullTemplateName;
}

// The colour table: rows 1 to 10, light to dark; any other row gives the empty text.
QString GetSkinColor(qint64 row);
// The colour of a stored skin tone: the client form's four swatches (tones 1 to 4) show rows 2, 4, 8 and
// 10 of the table; any other tone has no colour.
QString SkinColorOfTone(qint64 tone);

// The texts of the personal markers, already fit for the page.
QString GenderText(qint64 gender);
QString MaritalText(qint64 marital);
QString AgeText(float age);
QString HeightText(float feet, float inches);
QString WeightText(float pounds);
QString BMIText(const SubjectData& subject);
QString CityStateZip(const SubjectData& subject);

// The rows of the test table, one per test in list order, each of seven cells (date, time, carbohydrates,
// urine over saliva pH, conductivity, debris, nitrate over ammonia urea). A row is not closed: the next
// "<tr>" or the end of the table ends it. A test without a date has empty date and time cells.
QString TestRows(const SubjectData& subject);

// "short date, short time" of a moment, in the user's locale.
QString DateTimeText(const QDateTime& moment);

// The page from a template: with onlyTests the date, name and test markers are filled, otherwise first the
// personal markers too. Each marker is replaced at its first occurrence, in the order GENDER ... NOTES,
// DATE, NAME, TESTDATA. `now` is the printed date.
QString BuildPage(const QString& templateText, const SubjectData& subject, bool onlyTests,
                  const QDateTime& now);

} // namespace ClientPrintoutPage
