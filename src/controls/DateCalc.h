#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Calendar arithmetic of the date field, free of any window.
namespace DateCalc {

// English month name, 1 is January; any other number gives "January".
QString Month2STR(qint64 month);
// English weekday name, 1 is Sunday; any other number gives "Sunday".
QString Day2STR(qint64 dayOfWeek);
// The weekday of a date with Sunday as 1 and Saturday as 7.
qint64 DayOfWeek(const QDate& date);
// Days of a month by the Gregorian rule; 30 for month numbers outside 1 to 12.
qint64 DaysOfMonth(qint64 month, qint64 year);
// Days of a month as the calendar gives them: the day before the first of the following month.
qint64 LastDayOfMonth(qint64 month, qint64 year);
// n with a leading "0" when it is 9 or less.
QString Complete(qint64 n);

// The date whose year, month and day are as given, a field outside its range carrying into its
// neighbours as the calendar does: month 13 is January of the next year, day 0 is the last day of the
// previous month, 31 February is 2 or 3 March. An invalid date when the result has no calendar date.
QDate CarryDate(qint64 year, qint64 month, qint64 day);
// The value with its year, month or day replaced (with carry) and its time of day kept. A change that
// would leave the calendar's range leaves the value unchanged.
QDateTime WithYear(const QDateTime& value, qint64 year);
QDateTime WithMonth(const QDateTime& value, qint64 month);
QDateTime WithDay(const QDateTime& value, qint64 day);

// Typed years are taken over from 1904 up to five years after the current year (platform clock).
bool TypedYearInRange(double year);

} // namespace DateCalc
