#include "records/vbSupportLib.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "records/Errors.h"
#include "records/Module1.h"
#include "records/NumberText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vbSupportLib {

namespace {

// A year written with one or two digits, read in the window the desktop platforms' own date parsers use:
// 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int windowedYear(int year) {
    return year < 30 ? 2000 + year : 1900 + year;
}

// The user's short date form when it is all numbers (day, month and year, each once, between fixed
// separators, such as "M/d/yy" or "dd.MM.yyyy"): the text read against it, with a year of one or two
// digits taken in the window. std::nullopt when the form holds anything else or the text does not fit
// it; an invalid date when it fits but names no real date.
std::optional<QDate> numericDate(const QString& text, const QString& format) {
    int values[3] = {0, 0, 0}; // day, month, year
    bool seen[3] = {false, false, false};
    int yearDigits = 0;
    qsizetype t = 0;
    for (qsizetype f = 0; f < format.size();) {
        const QChar c = format[f];
        qsizetype run = 1;
        while (f + run < format.size() && format[f + run] == c)
            ++run;
        int field = -1;
        if (c == QLatin1Char('d') && run <= 2)
            field = 0;
        else if (c == QLatin1Char('M') && run <= 2)
            field = 1;
        else if (c == QLatin1Char('y') && (run == 2 || run == 4))
            field = 2;
        else if (c.isLetter() || c == QLatin1Char('\''))
            return std::nullopt; // month names, weekdays, quoted text: not an all-number form
        if (field < 0) {
            for (qsizetype i = 0; i < run; ++i, ++t) {
                if (t >= text.size() || text[t] != c)
                    return std::nullopt;
            }
        } else {
            if (seen[field])
                return std::nullopt;
            seen[field] = true;
            const int maxDigits = field == 2 ? 4 : 2;
            int digits = 0;
            int value = 0;
            while (t < text.size() && digits < maxDigits && text[t].isDigit() && text[t].unicode() < 0x80) {
                value = value * 10 + (text[t].unicode() - u'0');
                ++digits;
                ++t;
            }
            if (digits == 0)
                return std::nullopt;
            values[field] = value;
            if (field == 2)
                yearDigits = digits;
        }
        f += run;
    }
    if (t != text.size() || !seen[0] || !seen[1] || !seen[2])
        return std::nullopt;
    const int year = yearDigits <= 2 ? windowedYear(values[2]) : values[2];
    return QDate(year, values[1], values[0]);
}

// The system's parse of a date: the user's short form (all numbers, a two-digit year in the window),
// then the short and long forms as the locale reads them.
QDate systemDate(const QString& text) {
    const QLocale locale = QLocale::system();
    if (const auto date = numericDate(text, locale.dateFormat(QLocale::ShortFormat)))
        return *date;
    QDate date = locale.toDate(text, QLocale::ShortFormat);
    if (date.isValid())
        return date;
    return locale.toDate(text, QLocale::LongFormat);
}

// The date that the fallback's fields name. A day past the month's end is the month's last day; a day
// below 1, a month outside 1 to 12 or a year no calendar holds (0, or beyond what a date can hold) gives
// no date. Never today's date: the result depends on the text alone.
QDate clampedDate(qint64 year, qint64 month, qint64 day) {
    if (month < 1 || month > 12 || day < 1)
        return QDate();
    const QDate first(static_cast<int>(year), static_cast<int>(month), 1);
    if (!first.isValid())
        return QDate();
    return first.addDays(std::min<qint64>(day, first.daysInMonth()) - 1);
}

// The number a text starts with, cut toward zero. A number too large for any calendar field (as a damaged
// file may hold) becomes 0, which names no date, instead of overflowing.
qint64 wholeNumber(const QString& text) {
    const double number = std::trunc(NumberText::LeadingNumber(text));
    return std::fabs(number) < 1e9 ? static_cast<qint64>(number) : 0;
}

} // namespace

QString Space(qint64 count) {
    return count > 0 ? QString(static_cast<qsizetype>(count), QLatin1Char(' ')) : QString();
}

QDateTime Now() {
    return platform::Clock::Now();
}

void ShowDateNotice(DateNotice notice) {
    if (notice == DateNotice::None || dateErrorShown)
        return;
    dateErrorShown = true;
    if (notice == DateNotice::Complications)
        Module1::TMB = platform::MsgBox(
            QStringLiteral("There were complications while parsing a date. You might need to correct some "
                           "test dates. This problem has been fixed and will not happen again with your "
                           "current data."),
            platform::IconExclamation, QStringLiteral("Warning"));
    else
        Module1::TMB = platform::MsgBox(
            QStringLiteral("Error encountered while parsing a date. You will need to correct your test "
                           "dates. This problem has been fixed and will not happen again with your current "
                           "data."),
            platform::IconExclamation, QStringLiteral("Error"));
}

QDateTime VBStringToDate(const QString& text, DateNotice& notice) {
    const QStringList fields = text.split(QLatin1Char(' '));
    const QString datePart = fields.value(0);

    QDate date = systemDate(datePart);
    if (!date.isValid()) {
        QStringList dateFields;
        if (datePart.contains(QLatin1Char('/')))
            dateFields = datePart.split(QLatin1Char('/'));
        else if (datePart.contains(QLatin1Char('-')))
            dateFields = datePart.split(QLatin1Char('-'));
        if (notice == DateNotice::None)
            notice = dateFields.size() == 3 ? DateNotice::Complications : DateNotice::Error;
        if (dateFields.size() == 3) {
            const double first = NumberText::LeadingNumber(dateFields[0]);
            qint64 year = 0, month = 0, day = 0;
            if (first > 31) {
                year = wholeNumber(dateFields[0]);
                month = wholeNumber(dateFields[1]);
                day = wholeNumber(dateFields[2]);
            } else if (first > 12) {
                day = wholeNumber(dateFields[0]);
                month = wholeNumber(dateFields[1]);
                year = wholeNumber(dateFields[2]);
            } else {
                month = wholeNumber(dateFields[0]);
                day = wholeNumber(dateFields[1]);
                year = wholeNumber(dateFields[2]);
            }
            date = clampedDate(year, month, day);
        }
    }

    if (fields.size() < 2)
        throw velantry::OutOfBoundsError(QStringLiteral("Date text without a time part: ") + text);
    if (!date.isValid())
        return QDateTime();
    QString timePart = fields[1];
    if (timePart.size() == 7)
        timePart.prepend(QLatin1Char('0'));
    qint64 hour = wholeNumber(timePart.mid(0, 2));
    const qint64 minute = wholeNumber(timePart.mid(3, 2));
    const qint64 second = wholeNumber(timePart.mid(6, 2));
    if (fields.size() == 3) {
        const QString marker = fields[2].left(1).toUpper();
        if (marker == QStringLiteral("P") && hour != 12)
            hour += 12;
        else if (marker == QStringLiteral("A") && hour == 12)
            hour = 0;
    }
    // Hours, minutes or seconds beyond their range carry into the next unit, the way a clock would; the
    // value is built in one step as a wall-clock time of that day.
    const qint64 total = hour * 3600 + minute * 60 + second;
    const qint64 days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const qint64 rest = total - days * 86400;
    const QDate day = date.addDays(days);
    // A date is kept only as far as the files' date text can hold it: years 1 to 1,000,000 (the text has
    // no room for a minus sign, and its reader refuses fields beyond a million).
    if (!day.isValid() || day.year() < 1 || day.year() > 1000000)
        return QDateTime();
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest * 1000));
    const QDateTime result(day, time);
    if (result.isValid())
        return result;
    // A wall-clock time that a daylight-saving change skips on that day is taken as that long after the
    // start of the day, so the test keeps its day instead of losing its date.
    return day.startOfDay().addMSecs(time.msecsSinceStartOfDay());
}

} // namespace vbSupportLib
