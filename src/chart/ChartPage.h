#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

// The chart page: the chart template filled with the foremost test's readings, the optional extra
// test information, the comments and the rows of the other charted tests, its picture link pointing at
// the chart picture written beside the temporary page.
//
// How the chart window uses this: its PrepHTML calls
//     HTMLString = PrepChartPage(DrawOverlay, client, tests, options, ChartHTML(), ChartHTML_Tests());
// with options read from the window's boxes (not from the stored print options), then MakeHTML writes
// HTMLString to the temporary page. PrepChartPage writes "QZChart.png" into the private temporary
// folder first; when that fails it beeps and shows the picture message, and the page is built anyway.
//
// What the chart template gets: "QZChart.png" (first occurrence, which must be the image tag's
// "<img src='QZChart.png") becomes "QZChart.png?o=N"; the markers TDATE, TTIME, CARBS, UPH, SPH, SALTS,
// DEBRIS, NUREA, AUREA, BMI, COMMENTS, BLOOD, TEMPERATURE are filled in that order, and OTHERTESTS
// only when the rows are shown (otherwise it stays). BMI, BLOOD and TEMPERATURE stand next to one
// another: together they make one table of their own, or are all empty. COMMENTS is a whole table of
// its own or empty; the template must not rely on it to close anything. The single-tests template gets
// TDATE, TTIME, COLOR ("#RRGGBB"), then the readings.

// The three option boxes that change the page.
struct ChartPageOptions {
    bool extraInfo = false;       // "Show Extra Test Info"
    bool recommendations = false; // "Show Recommendations"
    bool allTests = false;        // "Show Data For All Charted Tests"
};

namespace ChartPage {

// File name of the chart picture beside the temporary page, and the text of the image tag that the
// picture link is put behind.
inline const QString PictureFileName = QStringLiteral("QZChart.png");

// The page text from the two template texts, for the tests in layering order (the last one is the
// foremost; 1 to 7 of them). linkNumber is the number after "QZChart.png?o=". Inserted texts are
// HTML-escaped; markers are filled at their first occurrence only. Pure: reads no file and no global.
QString BuildChartPage(const QString& chartTemplate, const QString& testsTemplate, const SubjectData& client,
                       const std::vector<std::shared_ptr<TestData>>& tests, const ChartPageOptions& options,
                       qint64 linkNumber);

// A new link number from 1 to 1000000, drawn from the run's random generator (Module1::rand).
qint64 DrawLinkNumber();

// The path of "QZChart.png" in the private temporary folder (empty when that folder is unavailable).
QString TemporaryPicturePath();

} // namespace ChartPage

// Writes the chart picture to the temporary folder (a failure beeps and shows its message, then the
// build goes on), draws a new link number and returns the page built from the templates.
QString PrepChartPage(const QImage& picture, const SubjectData& client,
                      const std::vector<std::shared_ptr<TestData>>& tests, const ChartPageOptions& options,
                      const QString& chartTemplate, const QString& testsTemplate);
