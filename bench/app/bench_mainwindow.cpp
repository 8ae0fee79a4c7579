// Reports how long the main window takes to open on a data set (loading the data file and filling both
// lists; the load alone beside it as the baseline) and to switch the current client, at 1,000 and at 10,000
// clients with 20 tests each. Runs on the offscreen platform in a temporary home folder; never touches the
// user's data.
#include "app/AppSession.h"
#include "app/frmSubManager.h"
#include "platform/MessageBox.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds count clients of 20 tests each from the given generator, so one seed always gives the
// same data set; only names, test dates and UPH vary.
std::vector<std::shared_ptr<SubjectData>> makeClients(int count, QRandomGenerator& random) {
    static const char* first[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Finn", "Gus", "Hal", "Ida", "Jo"};
    static const char* last[] = {"Lee",   "Ray",   "Moss", "Hart", "Vance",
                                 "Quill", "Oakes", "Pike", "Nash", "Kerr"};
    std::vector<std::shared_ptr<SubjectData>> clients;
    clients.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto client = std::make_shared<SubjectData>();
        // Ten names times 1,000 numbers give 10,000 possible first names, so at 10,000 clients
        // repeats such as two Eve417 are to be expected.
        client->FName =
            QString::fromLatin1(first[random.bounded(10)]) + QString::number(random.bounded(1000));
        client->LName = QString::fromLatin1(last[random.bounded(10)]) + QString::number(random.bounded(1000));
        for (int t = 0; t < 20; ++t) {
            auto test = std::make_shared<TestData>();
            // Dates fall within 1,500 days from 1 January 2020 at a random hour and minute, and
            // the tests are pushed in no date order.
            test->TDate = QDateTime(QDate(2020, 1, 1).addDays(random.bounded(1500)),
                                    QTime(random.bounded(24), random.bounded(60)));
            // bounded(20) yields 0 to 19, so UPH runs from 5.5 to 7.4 in steps of 0.1.
            test->UPH = 5.5f + static_cast<float>(random.bounded(20)) / 10.0f;
            test->SPH = 6.0f;
            test->Sugars = 2.0f;
            test->SaltsIn = 14.0f;
            test->UreasN = 3.0f;
            test->UreasA = 2.0f;
            client->Tests.push_back(test);
        }
        clients.push_back(client);
    }
    return clients;
}

struct Figures {
    double loadMs = 0; // reading the data file alone, the baseline
    double openMs = 0;
    double fillMs = 0; // sorting and filling the lists again on the open window
    double switchMs = 0;
};

// Seeding with 4242 plus count (5242 for 1,000 clients) repeats each size's clients on every run.
// The file is saved before the timer starts, and each later step restarts the timer so only that
// step is counted.
Figures measure(int count) {
    QRandomGenerator random(4242u + static_cast<quint32>(count));
    Module1::ResetState();
    Module1::Subjects = makeClients(count, random);
    FileSystem::GetAppDataItems();
    FileSystem::SaveDAT(); // the data file that opening reads

    Figures figures;
    QElapsedTimer timer;
    timer.start();
    FileSystem::LoadDAT();
    figures.loadMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    // openMs covers Instance() alone, which loads the file as well, so loadMs beside it shows what
    // filling the lists adds.
    frmSubManager* window = frmSubManager::Instance();
    figures.openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    const int fills = 5;
    timer.restart();
    for (int k = 0; k < fills; ++k)
        window->SortSubjectList(1);
    figures.fillMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / fills;

    const int switches = 200;
    QComboBox* list = window->lstSubjects();
    timer.restart();
    for (int k = 0; k < switches; ++k)
        list->setCurrentIndex(static_cast<int>((static_cast<qint64>(k) * 7919 + 1) % list->count()));
    figures.switchMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / switches;
    // Deleted after the last timing, so each size's window is gone before the next measure call.
    delete window;
    return figures;
}

} // namespace

// The environment is set before QApplication is built, since Qt picks the platform plugin there.
int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/share")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    FileTypes::_Initialize();
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Harrowkin"));
    QCoreApplication::setApplicationName(QStringLiteral("Velantry"));
    // Each box gets the default answer for its style, so no dialog waits for input during timing.
    platform::SetMessageBoxHandler(
        [](const platform::MessageBoxCall& call) { return platform::DefaultAnswer(call.style); });

    // Its results are discarded; it takes first-use costs out of the reported figures.
    measure(200); // warm-up
    const Figures small = measure(1000);
    const Figures large = measure(10000);
    std::printf("main window, 20 tests per client\n");
    std::printf("%8s %16s %14s %14s %16s\n", "clients", "load file (ms)", "open (ms)", "fill (ms)",
                "switch (ms)");
    for (const auto& [count, f] : {std::pair{1000, small}, std::pair{10000, large}})
        std::printf("%8d %16.2f %14.2f %14.2f %16.4f\n", count, f.loadMs, f.openMs, f.fillMs, f.switchMs);
    // Clients grow tenfold, so 12 allows slightly worse than linear growth: opens of 30 ms and 330
    // ms give 11.00.
    std::printf("open time 10,000 / 1,000: %.2f (target at most 12)\n", large.openMs / small.openMs);
    std::printf("switch time 10,000 / 1,000: %.2f (target at most 12)\n", large.switchMs / small.switchMs);
    std::printf("switch at 10,000 / open at 10,000: %.4f (target under 0.1)\n",
                large.switchMs / large.openMs);
    std::printf("switch at 10,000 / load file at 10,000: %.4f (target under 0.1)\n",
                large.switchMs / large.loadMs);
    // The targets are only printed; the exit code is 0 whatever the ratios are.
    return 0;
}
