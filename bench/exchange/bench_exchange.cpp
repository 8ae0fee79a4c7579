// Import of a clients exchange file of 1,000 and of 10,000 clients (20 tests each) against as many stored
// clients. The imported clients are a mix of four kinds, a quarter each: new, same name with other
// personal data, same personal data with other tests, identical. Stages:
//   parse:    read the file and its records (what "Import..." does before a window opens);
//   classify: match every imported client against the stored ones;
//   window:   build the "Import Clients" window (classification and its rows);
//   merge:    check every row and import them all, every question answered Yes.
// Beside them, in the same run: the data-file load of a file of the same size, and two bare baselines
// sharing none of the program's code: read the file, decode it and split it at the terminator; compare
// each imported client once with the stored client it was made from. Reported: each stage, the ratio of
// the 10,000-client figures to the 1,000-client ones (beside the baselines' own), and the parse beside
// the load.

#include "exchange/ImportFile.h"
#include "exchange/ImportMerge.h"
#include "exchange/ImportSubjects.h"
#include "platform/MessageBox.h"
#include "records/Module1.h"
#include "storage/FileReader.h"
#include "storage/FileSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double best(const std::function<void()>& prepare, const std::function<void()>& run, int runs = 5) {
    double seconds = 1e30;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        seconds = std::min(seconds, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    return seconds;
}

std::shared_ptr<SubjectData> makeClient(int i, int tests) {
    const QString para = QStringLiteral("Follow-up in two weeks; more water. Ça va — 𝄞 ");
    auto s = std::make_shared<SubjectData>();
    s->FName = QStringList{"José", "Zoë", "Björn", "Ana", "Мария", "陽翔", "Aisha", "Émile"}[i % 8];
    s->LName = QStringLiteral("Müller-%1").arg(i);
    s->Gender = 1 + i % 2;
    s->Age = 20.0f + static_cast<float>(i % 60);
    s->HeightFeet = 5;
    s->HeightInches = static_cast<float>(i % 12);
    s->WeightPounds = 120.5f + static_cast<float>(i % 80);
    s->BMIResult = 22.4f;
    s->Notes = para.repeated(8);
    s->Email = QStringLiteral("client%1@example.org").arg(i);
    s->AddressCity = QStringLiteral("Zürich");
    s->Phone1 = QStringLiteral("+41 44 %1").arg(i);
    for (int j = 0; j < tests; ++j) {
        auto t = std::make_shared<TestData>();
        t->Sugars = 1.5f + static_cast<float>(j) * 0.25f;
        t->UPH = 6.4f;
        t->SPH = 6.8f;
        t->SaltsIn = 14.2f;
        t->Debris = j % 5 - 2;
        t->UreasN = 3.1f;
        t->UreasA = 2.7f;
        t->TDate = QDateTime(QDate(2020, 1 + j % 12, 1 + j % 28), QTime(9 + j % 8, 30, 15));
        t->Comments = para.repeated(3);
        t->Temperature = QStringLiteral("98.6");
        s->Tests.push_back(t);
    }
    return s;
}

struct Stages {
    double parse = 0, classify = 0, classifyBaseline = 0, window = 0, merge = 0, load = 0, baseline = 0;
    qint64 bytes = 0;
    int listed = 0;
};

Stages run(int count, const QString& folder) {
    constexpr int tests = 20;
    // The stored clients, and the import: quarter by quarter new, other phone, one more test, identical.
    std::vector<std::shared_ptr<SubjectData>> stored;
    std::vector<std::shared_ptr<SubjectData>> imported;
    for (int i = 0; i < count; ++i) {
        stored.push_back(makeClient(i, tests));
        auto c = makeClient(i, tests);
        switch (i % 4) {
        case 0:
            c->LName += QStringLiteral(" new");
            break;
        case 1:
            c->Phone1 += QStringLiteral("0");
            break;
        case 2:
            c->Tests.push_back(makeClient(i, 1)->Tests[0]);
            c->Tests.back()->TDate = QDateTime(QDate(2023, 6, 1), QTime(8, 0));
            break;
        default:
            break;
        }
        imported.push_back(c);
    }
    const QString importPath = folder + QStringLiteral("/import%1.moa").arg(count);
    const QString dataPath = folder + QStringLiteral("/data%1.moa").arg(count);
    Module1::tmpSubjectList = imported;
    FileSystem::ExportSubjectDAT(importPath);
    Module1::Subjects = imported;
    FileSystem::AppDataFile = dataPath;
    FileSystem::SaveDAT();

    Stages s;
    s.bytes = QFileInfo(importPath).size();
    // The parse, the load and the read+split take turns, so that the machine's state treats them alike;
    // whatever a run leaves behind is released before the next one, outside the timing.
    ImportFile::Result parsed;
    QStringList values;
    s.parse = s.load = s.baseline = 1e30;
    for (int turn = 0; turn < 5; ++turn) {
        s.parse = std::min(
            s.parse, best([&] { parsed = {}; }, [&] { parsed = ImportFile::Read(importPath, true); }, 1));
        s.load =
            std::min(s.load, best([] { Module1::Subjects.clear(); },
                                  [&] {
                                      FileSystem::TakeDataFile(
                                          FileSystem::ReadContent(dataPath, FileReader::Format::DataFile),
                                          QStringLiteral("SaveData.moa"), 1);
                                  },
                                  1));
        s.baseline = std::min(s.baseline, best([&] { values = {}; },
                                               [&] {
                                                   QFile file(dataPath);
                                                   file.open(QIODevice::ReadOnly);
                                                   values =
                                                       QString::fromUtf8(file.readAll()).split(QChar(0x96));
                                               },
                                               1));
    }
    values = {};
    Module1::Subjects.clear();

    std::vector<ImportMerge::Candidate> listed;
    s.classify = best([&] { listed = {}; }, [&] { listed = ImportMerge::Classify(parsed.clients, stored); });
    // Each imported client compared once with the stored client it was made from (known here by its
    // position), field by field and test by test, with plain comparisons.
    s.classifyBaseline = best([] {},
                              [&] {
                                  int differing = 0;
                                  for (std::size_t i = 0; i < stored.size(); ++i) {
                                      const SubjectData& a = *parsed.clients[i];
                                      const SubjectData& b = *stored[i];
                                      bool same = a.FName == b.FName && a.LName == b.LName &&
                                                  a.Phone1 == b.Phone1 && a.Notes == b.Notes &&
                                                  a.Tests.size() == b.Tests.size();
                                      for (std::size_t j = 0; same && j < a.Tests.size(); ++j)
                                          same = a.Tests[j]->TDate == b.Tests[j]->TDate &&
                                                 a.Tests[j]->Comments == b.Tests[j]->Comments &&
                                                 a.Tests[j]->UPH == b.Tests[j]->UPH;
                                      differing += same ? 0 : 1;
                                  }
                                  volatile int sink = differing;
                                  (void)sink;
                              });

    ImportSubjects* window = nullptr;
    s.window = best(
        [&] {
            delete window;
            window = nullptr;
            Module1::Subjects = stored;
            Module1::tmpSubjectList = parsed.clients;
        },
        [&] { window = ImportSubjects::Instance(); });
    s.listed = window->Subject_List()->count();
    delete window;

    const auto yes = platform::SetMessageBoxHandler([](const platform::MessageBoxCall&) { return 6; });
    s.merge = best(
        [&] {
            // Fresh records each run: a merge takes the imported records into the data set.
            Module1::Subjects = stored;
            Module1::tmpSubjectList = ImportFile::Read(importPath, true).clients;
            window = ImportSubjects::Instance();
            window->SelAll()->click();
        },
        [&] { window->Begin()->click(); }, 2);
    delete window;
    platform::SetMessageBoxHandler(yes);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const Stages small = run(1000, folder.path());
    const Stages large = run(10000, folder.path());

    std::printf("clients  file MB  listed |  parse s  classify ms  window s  merge s | load s  read+split s  "
                "compare ms\n");
    for (const auto& [n, s] : {std::pair{1000, small}, std::pair{10000, large}})
        std::printf("%7d  %7.1f  %6d | %8.3f  %11.2f  %8.3f  %7.3f | %6.3f  %11.3f  %10.3f\n", n,
                    static_cast<double>(s.bytes) / 1e6, s.listed, s.parse, s.classify * 1e3, s.window,
                    s.merge, s.load, s.baseline, s.classifyBaseline * 1e3);
    std::printf(
        "10,000 / 1,000 ratio (goal at most 12x): parse %.1fx  classify %.1fx  window %.1fx  merge %.1fx; "
        "bare baselines: read+split %.1fx  compare %.1fx\n",
        large.parse / small.parse, large.classify / small.classify, large.window / small.window,
        large.merge / small.merge, large.baseline / small.baseline,
        large.classifyBaseline / small.classifyBaseline);
    std::printf(
        "parse beside the data-file load of the same size (goal at most 1.5x): %.2fx at 1,000, %.2fx at "
        "10,000; parse beside the bare read+split: %.1fx at 10,000\n",
        small.parse / small.load, large.parse / large.load, large.parse / large.baseline);
    return 0;
}
