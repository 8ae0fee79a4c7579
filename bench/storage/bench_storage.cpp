// Load and save of a large data file (10,000 clients with 20 tests each), each beside a baseline
// measured in the same run:
//   load baseline: read the file, decode it as UTF-8 and split it at the terminator;
//   save baseline: build the same value texts (same layout, no scrambling) and write them with QFile.
// Reports time, throughput and peak memory (the rise of the peak resident size over the phase).

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "storage/RecordLayouts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Peak resident size since the last reset, in MiB (Linux: VmHWM, reset through clear_refs).
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
double currentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Figures {
    double seconds = 0; // best of the runs
    double peakRise = 0;
};

Figures measure(const std::function<void()>& prepare, const std::function<void()>& run, int runs = 3) {
    Figures f;
    f.seconds = 1e30;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double before = currentMiB();
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        run();
        f.seconds = std::min(f.seconds, static_cast<double>(timer.nsecsElapsed()) / 1e9);
        f.peakRise = std::max(f.peakRise, peakMiB() - before);
    }
    return f;
}

// The save baseline's writer: the same value texts and terminators, without scrambling.
class PlainWriter {
public:
    void Add(QStringView text) {
        mText.append(text);
        mText.append(QChar(0x96));
    }
    void Add(const QString& text) { Add(QStringView(text)); }
    void Add(qint64 v) { Add(ValueFile::TextOf(v)); }
    void Add(bool v) { Add(ValueFile::TextOf(v)); }
    void Add(float v) { Add(ValueFile::TextOf(v)); }
    void Add(double v) { Add(ValueFile::TextOf(v)); }
    void Add(const std::optional<QString>& v) { Add(v ? QStringView(*v) : QStringView()); }
    QString mText;
};

// A deterministic data set with accented and non-Latin names, characters above U+FFFF and long notes.
void generate(int clients, int tests) {
    const QStringList first{"José",  "Zoë",  "Björn", "Ana",    "Łukasz",
                            "Мария", "陽翔", "Aisha", "Nguyễn", "Émile"};
    const QStringList last{"García", "Müller", "O'Brien", "山田",     "Σωκράτης",
                           "Smith",  "Ørsted", "דוד",     "Kim 🙂", "Dvořák"};
    const QString para =
        QStringLiteral("Follow-up in two weeks; reduce sugar intake, more water. Ça va — 𝄞 ");
    Module1::Subjects.clear();
    Module1::Subjects.reserve(static_cast<std::size_t>(clients));
    for (int i = 0; i < clients; ++i) {
        auto s = std::make_shared<SubjectData>();
        s->FName = first[i % first.size()];
        s->LName = last[(i / 10) % last.size()] + QString::number(i);
        s->Gender = 1 + i % 2;
        s->Age = 20.0f + static_cast<float>(i % 60);
        s->SkinTone = i % 5;
        s->HeightFeet = 5;
        s->HeightInches = static_cast<float>(i % 12);
        s->WeightPounds = 120.5f + static_cast<float>(i % 80);
        s->BMIResult = 22.4f;
        s->Notes = para.repeated(8);
        s->Email = QStringLiteral("client%1@example.org").arg(i);
        s->Address1 = QStringLiteral("%1 Rue de l'Église").arg(i);
        s->AddressCity = QStringLiteral("Zürich");
        s->Phone1 = QStringLiteral("+41 44 %1").arg(i);
        s->ReleaseForm = i % 3 == 0;
        if (i % 2 == 0) {
            for (int a = 0; a < 10; ++a)
                s->QnA_List[0]->Value[static_cast<std::size_t>(a)] = QStringLiteral("answer %1 ✓").arg(a);
            s->QnA_List[0]->IsSet = true;
        }
        for (int j = 0; j < tests; ++j) {
            auto t = std::make_shared<TestData>();
            t->Sugars = 1.5f + static_cast<float>(j) * 0.25f;
            t->UPH = 6.4f;
            t->SPH = 6.8f;
            t->SaltsIn = 14.2f;
            t->SaltsDilute = j % 2 == 0;
            t->Debris = j % 5 - 2;
            t->UreasN = 3.1f;
            t->UreasA = 2.7f;
            t->TDate = QDateTime(QDate(2020, 1 + j % 12, 1 + j % 28), QTime(9 + j % 8, 30, 15));
            t->BMIValue = 22.4f;
            t->Comments = para.repeated(3);
            t->BPS = 120;
            t->BPD = 80;
            t->BPM = 72;
            t->Temperature = QStringLiteral("98.6");
            s->Tests.push_back(t);
        }
        Module1::Subjects.push_back(s);
    }
}

void report(const char* what, const Figures& ours, const Figures& base, double megabytes) {
    std::printf(
        "%-5s  ours: %7.3f s %8.1f MB/s  peak +%7.1f MiB | baseline: %7.3f s %8.1f MB/s  peak +%7.1f MiB"
        " | time ratio %.2fx\n",
        what, ours.seconds, megabytes / ours.seconds, ours.peakRise, base.seconds, megabytes / base.seconds,
        base.peakRise, ours.seconds / base.seconds);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::SetMessageBoxHandler([](const platform::MessageBoxCall& call) {
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(call.text));
        return platform::DefaultAnswer(call.style);
    });
    int clients = 10000;
    const int tests = 20;
    if (argc > 1)
        clients = std::max(1, std::atoi(argv[1]));

    QTemporaryDir dir;
    platform::Paths::SetOverride(platform::Paths::Location::AppData, dir.path());
    FileSystem::GetAppDataItems();
    generate(clients, tests);

    const QString basePath = dir.path() + QStringLiteral("/baseline.txt");
    const Figures saveBase =
        measure([] {},
                [&] {
                    PlainWriter writer;
                    writer.Add(2.0);
                    RecordLayouts::WriteDataSet(writer);
                    QFile file(basePath);
                    if (!file.open(QIODevice::WriteOnly) || file.write(writer.mText.toUtf8()) < 0)
                        std::fprintf(stderr, "baseline write failed\n");
                });
    const Figures save = measure([] {},
                                 [] {
                                     if (!FileSystem::SaveDAT())
                                         std::fprintf(stderr, "save failed\n");
                                 });
    const double megabytes = static_cast<double>(QFile(FileSystem::AppDataFile).size()) / 1e6;

    auto keep = std::move(Module1::Subjects);
    Module1::Subjects.clear();
    qsizetype pieces = 0;
    const Figures loadBase = measure([] {},
                                     [&] {
                                         QFile file(FileSystem::AppDataFile);
                                         if (!file.open(QIODevice::ReadOnly))
                                             return;
                                         const QString text = QString::fromUtf8(file.readAll());
                                         pieces = text.split(QChar(0x96)).size();
                                     });
    const Figures load = measure([] { Module1::Subjects.clear(); }, [] { FileSystem::LoadDAT(); });

    const bool same = Module1::NumSubjects() == static_cast<qint64>(keep.size()) &&
                      Module1::Subjects.back()->CheckMatch(*keep.back()) == 3;
    std::printf("data file: %d clients x %d tests, %.1f MB, %lld values; reloaded data set %s\n", clients,
                tests, megabytes, static_cast<long long>(pieces - 1), same ? "identical" : "DIFFERENT");
    report("save", save, saveBase, megabytes);
    report("load", load, loadBase, megabytes);
    return same ? 0 : 1;
}
