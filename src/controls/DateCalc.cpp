/*
 * Calendar helpers for the date field: English month and weekday names, month lengths, two-digit
 * padding and carry arithmetic. CarryDate brings an out-of-range month into the calendar by moving
 * whole years, then lets the day overflow through QDate::addDays. WithYear, WithMonth and WithDay
 * each replace one field through CarryDate, keep the time of day, and return the value untouched
 * when no calendar date results.
 */
#include "controls/DateCalc.h"

#include "records/vbSupportLib.h"

#include <array>

namespace DateCalc {

QString Month2STR(qint64 month) {
    static const std::array<const char*, 12> names = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
    if (month < 1 || month > 12)
        month = 1;
    return QString::fromLatin1(names[static_cast<size_t>(month - 1)]);
}

QString Day2STR(qint64 dayOfWeek) {
    static const std::array<const char*, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        dayOfWeek = 1;
    return QString::fromLatin1(names[static_cast<size_t>(dayOfWeek - 1)]);
}

// Qt's Sunday 7 gives 7 % 7 + 1 = 1, Monday 1 gives 2 and Saturday 6 gives 7.
qint64 DayOfWeek(const QDate& date) {
    // Qt counts Monday as 1 and Sunday as 7.
    return date.dayOfWeek() % 7 + 1;
}

qint64 DaysOfMonth(qint64 month, qint64 year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        // Century years are leap only when divisible by 400: 1900 gives 28, 2000 gives 29.
        return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    default:
        return 30;
    }
}

qint64 LastDayOfMonth(qint64 month, qint64 year) {
    // Day 0 of the following month is this month's last day; month 12 carries into January of the
    // next year, so December gives 31.
    const QDate last = CarryDate(year, month + 1, 0);
    return last.isValid() ? last.day() : DaysOfMonth(month, year);
}

QString Complete(qint64 n) {
    const QString digits = QString::number(n);
    return n <= 9 ? QLatin1Char('0') + digits : digits;
}

QDate CarryDate(qint64 year, qint64 month, qint64 day) {
    // Months first: bring the month into 1..12, moving whole years.
    qint64 m0 = month - 1;
    // Integer division truncates toward zero, so a negative remainder is corrected below: month 0
    // gives m0 = -1, then 11 with yearShift -1, which is December of the year before.
    qint64 yearShift = m0 / 12;
    m0 %= 12;
    if (m0 < 0) {
        m0 += 12;
        --yearShift;
    }
    const qint64 y = year + yearShift;
    // Far outside any date a person types: no calendar date (and no overflow below).
    if (y < -100000 || y > 100000 || day < -10000000 || day > 10000000)
        return {};
    const QDate first(static_cast<int>(y), static_cast<int>(m0 + 1), 1);
    if (!first.isValid())
        return {};
    // Adding day - 1 to the first of the month carries the day: 31 February 2023 is 1 February
    // plus 30 days, which is 3 March.
    return first.addDays(day - 1);
}

namespace {
QDateTime Rebuilt(const QDateTime& value, const QDate& date) {
    // An invalid date from CarryDate leaves the original value in place.
    if (!date.isValid())
        return value;
    return QDateTime(date, value.time());
}
} // namespace

QDateTime WithYear(const QDateTime& value, qint64 year) {
    const QDate d = value.date();
    return Rebuilt(value, CarryDate(year, d.month(), d.day()));
}

QDateTime WithMonth(const QDateTime& value, qint64 month) {
    const QDate d = value.date();
    return Rebuilt(value, CarryDate(d.year(), month, d.day()));
}

QDateTime WithDay(const QDateTime& value, qint64 day) {
    const QDate d = value.date();
    return Rebuilt(value, CarryDate(d.year(), d.month(), day));
}

bool TypedYearInRange(double year) {
    // Accepts years from 1904 up to the current year plus five.
    return year > 1903 && year <= vbSupportLib::Now().date().year() + 5;
}

} // namespace DateCalc
