#pragma once

#include "records/TestData.h"

#include <QStringList>
#include <QVector>
#include <functional>

class QLocale;
class QPainter;
class QRect;

// What a row of a test list shows and how its background is painted. The main window's list and the
// checkable lists of the chart selection, test import and test export windows all use it; the widget
// itself is TestList (controls/TestList.h), which uses these for every row.
//
//     QString format = TestRows::DateFormat(QLocale(), fitsDateColumn);
//     QStringList cells = TestRows::TestRowTexts(*test, format);   // the nine cell texts
//     TestRows::PaintTestRowBackground(painter, cell, row, rowCount);
namespace TestRows {

// The main window's nine headings and widths.
QStringList MainTestHeadings();
QVector<int> MainTestColumnWidths();

// The headings and widths that the chart selection, test import and test export lists share.
QStringList DialogTestHeadings();
QVector<int> DialogTestColumnWidths();

// The format of a list's date column: the locale's short date format when every date written in it
// fits (`fits` says whether a text shows whole in the column), else the numeric "yyyy-MM-dd", which is
// narrower than a short format with a month name (the C locale writes "15 Nov 2026").
QString DateFormat(const QLocale& locale, const std::function<bool(const QString&)>& fits);

// The nine cell texts of a test: date, time, carbs, urine pH, saliva pH, conductivity, debris, urea N,
// urea A. The date is written in `dateFormat` (empty: the locale's short format), the time in the
// locale's short format; a test without a date has empty date and time cells.
QStringList TestRowTexts(const TestData& test, const QString& dateFormat = {});

// Paints the background of one cell of row `row` in `rect`: even rows are filled with EBFBFF and
// underlined in DBEFFF, odd rows only underlined in EEEEEE. Rows at or past rowCount get nothing, and
// true is returned for them (the background counts as fully handled); false otherwise.
bool PaintTestRowBackground(QPainter& painter, const QRect& rect, int row, int rowCount);

} // namespace TestRows
