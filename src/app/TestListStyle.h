#pragma once

#include "records/TestData.h"

#include <QStringList>
#include <QVector>

class QPainter;
class QRect;

// How the program's test lists look: the main window's list, the chart selection and the test import
// and export windows paint their rows alike.
namespace TestListStyle {

// The main window's nine headings and design widths.
QStringList MainHeadings();
QVector<int> MainColumnWidths();

// The nine cell texts of a test: date, time, carbs, urine pH, saliva pH, conductivity, debris, urea N,
// urea A. A test without a date has empty date and time cells.
QStringList CellTexts(const TestData& test);

// Paints the background of one cell of row `row` in `rect`: even rows are filled with EBFBFF and
// underlined in DBEFFF, odd rows only underlined in EEEEEE. Rows at or past rowCount get nothing, and
// true is returned for them (the background counts as fully handled); false otherwise.
bool PaintRowBackground(QPainter& painter, const QRect& rect, int row, int rowCount);

} // namespace TestListStyle
