// Reports how long the chart's test selection window takes to open for a client with 10,000 tests:
// making the window, filling its list (cell texts, check boxes, tags, the selected test checked) and
// showing it with its first paint. Beside it, measured in the same run, the baseline: a bare
// QTreeWidget of nine columns given the same 10,000 rows of nine texts, made and shown the same way,
// with texts computed by plain Qt calls (none of the program's code). Runs on the offscreen platform.
#include "app/Services.h"
#include "chart/frmSelChart.h"
#include "records/Module1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

std::shared_ptr<SubjectData> makeClient(int tests, QRandomGenerator& random) {
    auto client = std::make_shared<SubjectData>();
    client->FName = QStringLiteral("Margaret");
    client->LName = QStringLiteral("Oyelaran");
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
        client->Tests.push_back(t);
    }
    return client;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Make> double timeOpen(Make make) {
    QElapsedTimer clock;
    clock.start();
    QWidget* window = make();
    window->show();
    window->grab(); // the first paint
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    delete window;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QRandomGenerator random(7);
    constexpr int kTests = 10000;
    constexpr int kRuns = 7;
    const std::shared_ptr<SubjectData> client = makeClient(kTests, random);
    Services::CurrentSubject = [client] { return client; };

    const QLocale locale;
    std::vector<double> ours, bare;
    for (int run = 0; run < kRuns; ++run) {
        ours.push_back(timeOpen([&] { return new frmSelChart(client, kTests - 1); }));
        bare.push_back(timeOpen([&] {
            auto* tree = new QTreeWidget;
            tree->resize(563, 180);
            tree->setColumnCount(9);
            tree->setUniformRowHeights(true);
            QList<QTreeWidgetItem*> rows;
            rows.reserve(kTests);
            for (const auto& t : client->Tests) {
                const QStringList cells{locale.toString(t->TDate->date(), QLocale::ShortFormat),
                                        locale.toString(t->TDate->time(), QLocale::ShortFormat),
                                        QString::number(t->Sugars),
                                        QString::number(t->UPH, 'f', 2),
                                        QString::number(t->SPH, 'f', 2),
                                        QString::number(t->SaltsIn),
                                        QString::number(t->Debris),
                                        QString::number(t->UreasN),
                                        QString::number(t->UreasA)};
                auto* row = new QTreeWidgetItem(cells);
                row->setCheckState(0, Qt::Unchecked);
                rows.append(row);
            }
            tree->addTopLevelItems(rows);
            return tree;
        }));
    }
    const double oursMs = median(ours);
    const double bareMs = median(bare);
    std::printf("Test selection window, client with %d tests (median of %d openings)\n", kTests, kRuns);
    std::printf("  selection window made, filled and shown: %8.1f ms\n", oursMs);
    std::printf("  baseline, bare list of the same rows:    %8.1f ms\n", bareMs);
    std::printf("  ratio: %.2fx\n", oursMs / bareMs);
    return 0;
}
