/*
 * Supplies the test lists' fixed column headings and widths for the main window and the dialogs,
 * the date format a date column can show whole, a row's nine cell texts and the zebra row
 * background.
 */
#include "controls/TestRows.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QRect>
#include <algorithm>

namespace TestRows {

QStringList MainTestHeadings() {
    return QStringLiteral("Date\tTime\tCarbs\tU. pH\tS. pH\tConductivity\tDebris\tAnionic N.\tCationic N.")
        .split(QLatin1Char('\t'));
}

QVector<int> MainTestColumnWidths() {
    return {73, 62, 46, 44, 43, 78, 49, 66, 70};
}

QStringList DialogTestHeadings() {
    return QStringLiteral("Date\tTime\tCarbs\tUPH\tSPH\tConductivity\tDebris\tUrea N.\tUrea A.")
        .split(QLatin1Char('\t'));
}

QVector<int> DialogTestColumnWidths() {
    return {93, 65, 53, 47, 47, 80, 53, 55, 55};
}

// The test dates are the twelve month names on a two-digit day plus six consecutive December days.
// Together with December's entry from the first loop, these make seven consecutive days, so every
// weekday name is measured.
QString DateFormat(const QLocale& locale, const std::function<bool(const QString&)>& fits) {
    // The widest dates a format writes: two-digit days, every month name and every day name.
    QList<QDate> widest;
    for (int month = 1; month <= 12; ++month)
        widest.append(QDate(2028, month, 28));
    for (int day = 22; day <= 27; ++day)
        widest.append(QDate(2028, 12, day));
    const auto allFit = [&](const QString& format) {
        return std::all_of(widest.cbegin(), widest.cend(),
                           [&](const QDate& date) { return fits(locale.toString(date, format)); });
    };
    // The locale's short format is used only if every test date fits. Otherwise the numeric form
    // is returned without being measured.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    if (allFit(shortFormat))
        return shortFormat;
    return QStringLiteral("yyyy-MM-dd");
}

// An empty `dateFormat` falls back to the locale's short form. A test without TDate leaves both
// the date and time cells empty.
QStringList TestRowTexts(const TestData& test, const QString& dateFormat) {
    const QLocale locale;
    QString date;
    QString time;
    if (test.TDate) {
        date = dateFormat.isEmpty() ? locale.toString(test.TDate->date(), QLocale::ShortFormat)
                                    : locale.toString(test.TDate->date(), dateFormat);
        time = locale.toString(test.TDate->time(), QLocale::ShortFormat);
    }
    return {date,
            time,
            test.TextSugars(),
            test.TextUPH(),
            test.TextSPH(),
            test.TextSalts(),
            test.TextDebris(),
            test.TextUreasN(),
            test.TextUreasA()};
}

bool PaintTestRowBackground(QPainter& painter, const QRect& rect, int row, int rowCount) {
    // Rows outside the list paint nothing.
    if (row >= rowCount || row < 0)
        return true;
    painter.save();
    const int w = rect.width();
    const int h = rect.height();
    // Translating to the cell's corner lets the drawing below use cell-local coordinates.
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Even rows get a light blue fill and a blue bottom line. Odd rows keep the view's own
    // background and get only a grey line on their last pixel row, h - 1.
    if (row % 2 == 0) {
        painter.fillRect(QRect(0, 0, w, h), QColor(0xEB, 0xFB, 0xFF));
        painter.setPen(QColor(0xDB, 0xEF, 0xFF));
    } else {
        painter.setPen(QColor(0xEE, 0xEE, 0xEE));
    }
    painter.drawLine(0, h - 1, w, h - 1);
    painter.restore();
    return false;
}

} // namespace TestRows
