#include "records/vbSupportLib.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "records/Errors.h"
#include "records/Module1.h"
#include "records/NumberText.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace vbSupportLib {

namespace {

// The system's parse of a date: the user's short and long date forms, and the short form with a
// four-digit year, which older files commonly hold.
QDate systemDate(const QString& text) {
    const QLocale locale = QLocale::system();
    QDate date = locale.toDate(text, QLocale::ShortFormat);
    if (date.isValid())
        return date;
    date = locale.toDate(text, QLocale::LongFormat);
    if (date.isValid())
        return date;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")) && format.contains(QStringLiteral("yy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        date = locale.toDate(text, format);
    }
    return date;
}

// The number a text starts with, cut toward zero. A number too large for any calendar field (as a damaged
// file may hold) becomes 0, which names no date, instead of overflowing.
qint64 wholeNumber(const QString& text) {
    const double number = std::trunc(NumberText::LeadingNumber(text));
    return std::fabs(number) < 1e9 ? static_cast<qint64>(number) : 0;
}

void noticeOnce(const QString& text, const QString& title) {
    if (!dateErrorShown)
        Module1::TMB = platform::MsgBox(text, platform::IconExclamation, title);
}

} // namespace

QString Space(qint64 count) {
    return count > 0 ? QString(static_cast<qsizetype>(count), QLatin1Char(' ')) : QString();
}

QDateTime Now() {
    return platform::Clock::Now();
}

QDateTime VBStringToDate(const QString& text) {
    const QStringList fields = text.split(QLatin1Char(' '));
    const QString datePart = fields.value(0);

    QDate date = systemDate(datePart);
    if (!date.isValid()) {
        date = Now().date();
        QStringList dateFields;
        if (datePart.contains(QLatin1Char('/')))
            dateFields = datePart.split(QLatin1Char('/'));
        else if (datePart.contains(QLatin1Char('-')))
            dateFields = datePart.split(QLatin1Char('-'));
        if (dateFields.size() == 3) {
            noticeOnce(
                QStringLiteral("There were complications while parsing a date. You might need to correct "
                               "some test dates. This problem has been fixed and will not happen again "
                               "with your current data."),
                QStringLiteral("Warning"));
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
            // Built in one step; fields that name no real date leave today's date in place.
            const QDate named(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
            if (named.isValid())
                date = named;
        } else {
            noticeOnce(
                QStringLiteral("Error encountered while parsing a date. You will need to correct your "
                               "test dates. This problem has been fixed and will not happen again with "
                               "your current data."),
                QStringLiteral("Error"));
        }
        dateErrorShown = true;
    }

    if (fields.size() < 2)
        throw velantry::OutOfBoundsError(QStringLiteral("Date text without a time part: ") + text);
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
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest * 1000));
    const QDateTime result(day, time);
    if (result.isValid())
        return result;
    // A wall-clock time that a daylight-saving change skips on that day is taken as that long after the
    // start of the day, so the test keeps its day instead of losing its date.
    return day.startOfDay().addMSecs(time.msecsSinceStartOfDay());
}

} // namespace vbSupportLib
