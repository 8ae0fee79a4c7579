// Reports how long charting seven tests takes: building the scales, drawing the picture, writing it as
// "QZChart.png", building the page from the chart templates and writing "QZChart.htm", as the chart
// window does for one build. Beside it, measured in the same run, the baseline: encoding and writing the
// same picture as a PNG with Qt alone. The client holds 10,000 tests (and, for comparison, 20), of which
// the seven newest are charted. Runs on the offscreen platform in a temporary folder.
//
// Both chart files are written whole or not at all (a temporary file renamed into place after it was
// flushed to disk); the baseline writes straight into its file. The figures of each step are printed
// below the ratio, so a slow disk shows as the cost of the two file writes.

#include "chart/ChartPage.h"
#include "chart/ChartPicture.h"
#include "chart/ChartScales.h"
#include "pages/ReportFiles.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/Module1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A small stand-in for the chart templates when the shipped ones are not in the contents folder.
const char* kFallbackChart =
    "<html><head><meta charset='utf-8'><title>Chart</title></head><body oncontextmenu='return false' "
    "onselectstart='return false' onmousedown='return false' ondragstart='return false' "
    "onload='//<!-- PRINTNOW -->'><img src='QZChart.png' width='541' height='723'><table><tr>"
    "<td><!-- QZTDATE --> <!-- QZTTIME --></td><td><!-- QZCARBS --></td><td><!-- QZUPH --></td>"
    "<td><!-- QZSPH --></td><td><!-- QZSALTS --></td><td><!-- QZDEBRIS --></td><td><!-- QZNUREA --></td>"
    "<td><!-- QZAUREA --></td></tr><!-- QZOTHERTESTS --></table><!-- QZBMI --><!-- QZBLOOD -->"
    "<!-- QZTEMPERATURE --><!-- QZCOMMENTS --></body></html>";
const char* kFallbackRow = "<tr style='color:<!-- QZCOLOR -->'><td><!-- QZTDATE --> <!-- QZTTIME --></td>"
                           "<td><!-- QZCARBS --></td><td><!-- QZUPH --></td><td><!-- QZSPH --></td>"
                           "<td><!-- QZSALTS --></td><td><!-- QZDEBRIS --></td><td><!-- QZNUREA --></td>"
                           "<td><!-- QZAUREA --></td></tr>";

std::shared_ptr<SubjectData> makeClient(int tests, QRandomGenerator& random) {
    auto client = std::make_shared<SubjectData>();
    client->FName = QStringLiteral("Margaret");
    client->LName = QStringLiteral("Oyelaran");
    client->Gender = 2;
    for (int i = 0; i < tests; ++i) {
        auto t = std::make_shared<TestData>();
        t->TDate = QDateTime(QDate(1990, 1, 1).addDays(i), QTime(9, 30));
        t->Sugars = static_cast<float>(random.bounded(1300)) / 100.0f;
        t->UPH = 5.0f + static_cast<float>(random.bounded(300)) / 100.0f;
        t->SPH = 5.0f + static_cast<float>(random.bounded(300)) / 100.0f;
        t->SaltsIn = static_cast<float>(random.bounded(60));
        t->Debris = random.bounded(6) - 2;
        t->UreasN = static_cast<float>(random.bounded(15));
        t->UreasA = static_cast<float>(random.bounded(15));
        t->BMIValue = 24.5f;
        t->BPS = 120;
        t->BPD = 80;
        t->BPM = 64;
        t->Temperature = QStringLiteral("98.6");
        t->Comments = QStringLiteral("Drink more water.\nLess salt  & more greens <daily>.");
        client->Tests.push_back(t);
    }
    return client;
}

double bestOf(int runs, const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::SetMessageBoxHandler([](const platform::MessageBoxCall& call) {
        std::fprintf(stderr, "message: %s\n", qPrintable(call.text));
        return 1;
    });
    QTemporaryDir folder;
    platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp, folder.path());
    Module1::rand = std::make_shared<QRandomGenerator>(1234);

    const auto chartTemplate = ReportFiles::Template(QStringLiteral("Velantry Chart Printout.htm"));
    const auto rowTemplate =
        ReportFiles::Template(QStringLiteral("Velantry Chart Printout Single Tests.htm"));
    const bool shipped = chartTemplate.has_value() && rowTemplate.has_value();
    const QString chartText = shipped ? *chartTemplate : QString::fromLatin1(kFallbackChart);
    const QString rowText = shipped ? *rowTemplate : QString::fromLatin1(kFallbackRow);
    std::printf("templates: %s\n",
                shipped ? "shipped chart templates" : "built-in stand-in (shipped ones not found)");

    QRandomGenerator random(42);
    const ChartPageOptions options{true, true, true};
    const QString pagePath = ReportFiles::TemporaryPath(QStringLiteral("QZChart.htm"));
    const QString baselinePath = QDir(folder.path()).filePath(QStringLiteral("baseline.png"));
    const int runs = 30;

    for (const int count : {20, 10000}) {
        const auto client = makeClient(count, random);
        // One build of the chart window: the seven newest tests, scales, picture, page and both files.
        QImage lastPicture;
        const auto chart = [&] {
            const std::vector<std::shared_ptr<TestData>> tests(client->Tests.end() - 7, client->Tests.end());
            Module1::InitChartVals();
            lastPicture = DrawChartImage(*client, tests, false);
            const QString page = PrepChartPage(lastPicture, *client, tests, options, chartText, rowText);
            if (!ReportFiles::WritePage(pagePath, page))
                std::fprintf(stderr, "page not written\n");
        };
        chart(); // warm-up: fonts, background picture, template caches
        const QImage picture = lastPicture;
        // Baseline: the same picture encoded and written as PNG by Qt alone.
        const auto baseline = [&] {
            if (!picture.save(baselinePath, "PNG"))
                std::fprintf(stderr, "baseline not written\n");
        };
        baseline();

        double chartMs = 1e30;
        double baseMs = 1e30;
        for (int i = 0; i < 6; ++i) { // interleaved rounds, best of each
            chartMs = std::min(chartMs, bestOf(runs / 6, chart));
            baseMs = std::min(baseMs, bestOf(runs / 6, baseline));
        }
        // Where the time goes, for the record.
        const std::vector<std::shared_ptr<TestData>> seven(client->Tests.end() - 7, client->Tests.end());
        const double drawMs = bestOf(runs, [&] { lastPicture = DrawChartImage(*client, seven, false); });
        QString page;
        const double pageMs = bestOf(runs, [&] {
            page = ChartPage::BuildChartPage(chartText, rowText, *client, seven, options, 815);
        });

        const QString picturePath = ChartPage::TemporaryPicturePath();
        const double pngMs = bestOf(runs, [&] { ReportFiles::WritePng(picturePath, lastPicture); });
        const double pageFileMs = bestOf(runs, [&] { ReportFiles::WritePage(pagePath, page); });

        std::printf("client with %d tests, 7 charted:\n", count);
        std::printf("  chart (scales, picture, PNG, page, page file): %8.3f ms\n", chartMs);
        std::printf("  baseline (same PNG encoded and written alone): %8.3f ms\n", baseMs);
        std::printf("  ratio: %.2fx (goal <= 1.5x)\n", chartMs / baseMs);
        std::printf("  of which: drawing the picture %.3f ms, writing it %.3f ms, building the page %.3f ms "
                    "(%lld characters), writing it %.3f ms\n",
                    drawMs, pngMs, pageMs, static_cast<long long>(page.size()), pageFileMs);
    }
    platform::Paths::ClearOverrides();
    return 0;
}
