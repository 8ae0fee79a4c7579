#pragma once

#include "chart/ChartCanvas.h"
#include "records/SubjectData.h"
#include "records/TestData.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>
#include <vector>

// The range and zone chart picture: up to seven tests of one client drawn as coloured layers over the
// background picture, with the client's name and the foremost test's date and time across the top.
//
// How the chart window uses this: after Module1::InitChartVals() (ChartScales.h), its ShowResults sets
// Module1::tmpTest to tests.back(), DateVal to that test's TDate, SubjectName to
// ChartSubjectName(client), ColorList to ChartColorList(), and DrawOverlay to
// DrawChartImage(client, tests, ShowNoLines->isChecked()). A null image from DrawChartImage means the
// picture could not be allocated (the window then shows its message and quits). The tests are the
// charted ones in layering order, 1 to 7 of them, the last one foremost.

namespace ChartPicture {

constexpr int Width = 541;
constexpr int Height = 723;

// The seven layer colours: violet, dark purple, light blue, green, yellow, orange, red.
const std::array<QColor, 7>& ChartColorList();
// The colour of the test at position i (0-based) of n charted tests: entry 7 - n + i, so the foremost
// (last) test is always red.
QColor LayerColor(qint64 n, qint64 i);

// Lengths and cuts of names in characters (code points): a character outside the Basic Multilingual Plane
// (an emoji) is one character in two UTF-16 units, and a cut never splits it. A lone surrogate unit
// counts as one character and is kept as it is.
qsizetype CharacterCount(QStringView text);
QString FirstCharacters(QStringView text, qsizetype count);
QString LastCharacters(QStringView text, qsizetype count);

// The client's name as the chart's header shows it: names of 20 characters or more are cut to 17 and
// "..."; then a name without lower-case letters of 18 or more characters is cut to 15 and "...". Line
// breaks stay, as the stored name holds them.
QString ShortenSubjectName(const QString& name);
QString ChartSubjectName(const SubjectData& client);

// The date and the time of a test in the user's short forms; empty for a test without a date.
QString ShortDateText(const std::optional<QDateTime>& when);
QString ShortTimeText(const std::optional<QDateTime>& when);

// The background picture, read from the program's resources at its first use and kept; a null image
// while it cannot be read (later uses try again).
const QImage& tarvin_c();

// Draws the whole chart on a canvas: the background, the header (name and the foremost test's date and
// time, blue, plain), then one layer per test, foremost last. Throws velantry::RuntimeError unless
// 1 to 7 tests are given. The scales must have been built.
void DrawChart(ChartCanvas& canvas, const QString& subjectName,
               const std::vector<std::shared_ptr<TestData>>& tests, bool noLines);
// One test's layer in one colour, with the canvas's current font and pen.
void ChartTest(ChartCanvas& canvas, const TestData& test, const QColor& color, bool noLines);

} // namespace ChartPicture

// The 541 x 723 chart picture of the tests (last one foremost) for the client; builds the scales first
// when they have not been built yet. A null image when the picture could not be allocated.
QImage DrawChartImage(const SubjectData& client, const std::vector<std::shared_ptr<TestData>>& tests,
                      bool noLines);
