// Load and save of large data files (1,000, 10,000 and 50,000 clients with 20 tests each, or the sizes
// given on the command line), each beside a bare baseline measured in the same run that shares none of
// the program's code:
//   load baseline: read the file, decode it as UTF-8 and split it at the terminator into views;
//   save baseline: build the same values (texts as they are, numbers and dates with std::to_chars) in
//                  one buffer, encode it as UTF-8 and write it through QSaveFile.
// Also the order of the client list: sorting the names with collation keys beside a sort with the plain
// case-insensitive comparison the list used before.
// Reports time (best of the runs), throughput, the time ratio and peak memory (the rise of the peak
// resident size over the phase). Ratios hold on a busy machine; absolute times do not.

#include "app/ListOrder.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

double statusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024.0;
    }
    return 0;
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Figures {
    double seconds = 1e30; // best of the runs
    double peakRise = 0;
};

Figures measure(const std::function<void()>& prepare, const std::function<void()>& run, int runs) {
    Figures f;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double before = statusMiB("VmRSS:");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        run();
        f.seconds = std::min(f.seconds, static_cast<double>(timer.nsecsElapsed()) / 1e9);
        f.peakRise = std::max(f.peakRise, statusMiB("VmHWM:") - before);
    }
    return f;
}

// The save baseline: every value of the data set in file order, texts unchanged, numbers and dates by
// std::to_chars, each followed by U+0096, in one UTF-16 buffer. No scrambling.
class BareWriter {
public:
    void text(const QString& t) {
        mText.append(t);
        mText.append(QChar(0x96));
    }
    template <typename T> void number(T value) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        mText.append(QLatin1String(buffer, static_cast<qsizetype>(end - buffer)));
        mText.append(QChar(0x96));
    }
    void boolean(bool value) { text(value ? QStringLiteral("True") : QStringLiteral("False")); }
    void date(const std::optional<QDateTime>& d) {
        if (!d) {
            mText.append(QChar(0x96));
            return;
        }
        char buffer[64];
        char* p = buffer;
        const int fields[6] = {d->date().year(), d->date().month(),  d->date().day(),
                               d->time().hour(), d->time().minute(), d->time().second()};
        for (int i = 0; i < 6; ++i) {
            if (i)
                *p++ = '-';
            p = std::to_chars(p, buffer + sizeof buffer, fields[i]).ptr;
        }
        mText.append(QLatin1String(buffer, static_cast<qsizetype>(p - buffer)));
        mText.append(QChar(0x96));
    }
    QString mText;
};

void bareSave(const QString& path) {
    BareWriter w;
    w.number(2.0);
    for (bool flag :
         {Module1::SortSubjectsByLastName, Module1::printSubOnlyTests, Module1::printChartExtraInfo,
          Module1::printChartRecommendations, Module1::printChartListAllTests, Module1::printChartNoLines})
        w.boolean(flag);
    w.number(static_cast<qint64>(Module1::Subjects.size()));
    for (const auto& s : Module1::Subjects) {
        w.text(s->FName);
        w.text(s->LName);
        w.number(s->Gender);
        w.number(s->Age);
        w.number(s->SkinTone);
        w.text(s->Religion);
        w.number(s->HeightFeet);
        w.number(s->HeightInches);
        w.number(s->WeightPounds);
        w.number(s->BMIResult);
        w.text(s->Notes);
        w.number(s->Marital);
        for (const QString* t : {&s->Occupation, &s->Email, &s->Address1, &s->AddressCity, &s->AddressState,
                                 &s->AddressZip, &s->Phone1, &s->Phone2, &s->Phone3})
            w.text(*t);
        w.boolean(s->ReleaseForm);
        const auto& answers = s->QnA_List[0];
        w.number(static_cast<qint64>(answers->IsSet ? 1 : 0));
        if (answers->IsSet) {
            w.number(static_cast<qint64>(0));
            for (const auto& a : answers->Value)
                w.text(a.value_or(QString()));
        }
        w.number(static_cast<qint64>(s->Tests.size()));
        for (const auto& t : s->Tests) {
            for (float v : {t->Sugars, t->UPH, t->SPH, t->SaltsIn})
                w.number(v);
            w.boolean(t->SaltsDilute);
            w.number(t->Debris);
            w.number(t->UreasN);
            w.number(t->UreasA);
            w.date(t->TDate);
            w.number(t->BMIValue);
            w.text(t->Comments);
            for (float v : {t->BPS, t->BPD, t->BPM})
                w.number(v);
            w.text(t->Temperature);
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(w.mText.toUtf8()) < 0 || !file.commit())
        std::fprintf(stderr, "baseline write failed\n");
}

// The load baseline: read, decode, split into views.
qsizetype bareLoad(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<QStringView> values;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QChar(0x96), from);
        if (at < 0)
            break;
        values.emplace_back(QStringView(text).mid(from, at - from));
        from = at + 1;
    }
    return static_cast<qsizetype>(values.size());
}

// A deterministic data set with accented and non-Latin names, characters above U+FFFF, short comments on
// most tests and a longer note on every client (about 3 kB of file per client).
void generate(int clients, int tests) {
    const QStringList first{"José",  "Zoë",  "Björn", "Ana",    "Łukasz",
                            "Мария", "陽翔", "Aisha", "Nguyễn", "Émile"};
    const QStringList last{"García", "Müller", "O'Brien", "山田",     "Σωκράτης",
                           "Smith",  "Ørsted", "דוד",     "Kim 🙂", "Dvořák"};
    const QString para =
        QStringLiteral("Follow-up in two weeks; reduce sugar intake, more water. Ça va — 𝄞 ");
    QRandomGenerator random(20261212);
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
        s->Notes = para.repeated(3);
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
            t->Sugars = 1.5f + static_cast<float>(random.bounded(40)) * 0.25f;
            t->UPH = 5.5f + static_cast<float>(random.bounded(20)) * 0.1f;
            t->SPH = 6.8f;
            t->SaltsIn = 14.2f;
            t->SaltsDilute = j % 2 == 0;
            t->Debris = j % 5 - 2;
            t->UreasN = 3.1f;
            t->UreasA = 2.7f;
            // Every test at a time of its own, as real tests are.
            t->TDate = QDateTime(QDate(2000, 1, 1).addDays(random.bounded(9000)),
                                 QTime(7 + random.bounded(12), random.bounded(60), random.bounded(60)));
            t->BMIValue = 22.4f;
            t->Comments = j % 4 == 0 ? para : QStringLiteral("ok");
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
    std::printf("  %-5s ours %7.3f s %7.1f MB/s peak +%6.0f MiB | baseline %7.3f s %7.1f MB/s peak +%6.0f MiB"
                " | ratio %.2fx\n",
                what, ours.seconds, megabytes / ours.seconds, ours.peakRise, base.seconds,
                megabytes / base.seconds, base.peakRise, ours.seconds / base.seconds);
}

bool runSize(int clients, const QString& folder) {
    const int tests = 20;
    const int runs = clients >= 50000 ? 3 : 5;
    generate(clients, tests);
    const QString basePath = folder + QStringLiteral("/baseline.moa");

    const Figures saveBase = measure([] {}, [&] { bareSave(basePath); }, runs);
    const Figures save = measure([] {},
                                 [] {
                                     if (!FileSystem::SaveDAT())
                                         std::fprintf(stderr, "save failed\n");
                                 },
                                 runs);
    const double megabytes = static_cast<double>(QFile(FileSystem::AppDataFile).size()) / 1e6;
    const QByteArray saved = [] {
        QFile f(FileSystem::AppDataFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    auto keep = std::move(Module1::Subjects);
    Module1::Subjects.clear();
    qsizetype values = 0;
    const Figures loadBase = measure([] {}, [&] { values = bareLoad(FileSystem::AppDataFile); }, runs);
    const Figures load = measure([] { Module1::Subjects.clear(); }, [] { FileSystem::LoadDAT(); }, runs);

    // The data set comes back whole, and saving it again gives the same bytes.
    bool same = Module1::NumSubjects() == static_cast<qint64>(keep.size());
    for (std::size_t i = 0; same && i < keep.size(); ++i)
        same = Module1::Subjects[i]->CheckMatch(*keep[i]) == 3;
    const bool saveOk = FileSystem::SaveDAT();
    QFile again(FileSystem::AppDataFile);
    same = same && saveOk && again.open(QIODevice::ReadOnly) && again.readAll() == saved;

    std::printf("%d clients x %d tests: %.1f MB, %lld values; reloaded and saved again: %s\n", clients, tests,
                megabytes, static_cast<long long>(values), same ? "identical" : "DIFFERENT");
    report("save", save, saveBase, megabytes);
    report("load", load, loadBase, megabytes);

    // The client list's order, from a shuffled list.
    std::vector<std::shared_ptr<SubjectData>> shuffled = keep;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<std::shared_ptr<SubjectData>> list;
    const Figures sortOurs = measure([&] { list = shuffled; }, [&] { ListOrder::SortSubjects(list); }, runs);
    const Figures sortOld = measure([&] { list = shuffled; },
                                    [&] {
                                        std::vector<std::pair<QString, std::shared_ptr<SubjectData>>> keyed;
                                        for (auto& s : list)
                                            keyed.emplace_back(s->FullName(), s);
                                        std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) {
                                            const int folded =
                                                QString::compare(a.first, b.first, Qt::CaseInsensitive);
                                            return folded != 0 ? folded < 0 : a.first < b.first;
                                        });
                                    },
                                    runs);
    std::printf("  sort  ours %7.3f s (collation keys) | case-insensitive comparison %7.3f s | ratio %.2fx\n",
                sortOurs.seconds, sortOld.seconds, sortOurs.seconds / sortOld.seconds);
    Module1::Subjects.clear();
    return same;
}

} // namespace

int main(int argc, char** argv) {
    platform::Clock::ReadZoneRulesOnce(); // as the program's start-up does
    QCoreApplication app(argc, argv);
    platform::SetMessageBoxHandler([](const platform::MessageBoxCall& call) {
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(call.text));
        return platform::DefaultAnswer(call.style);
    });
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {1000, 10000, 50000};

    QTemporaryDir dir;
    platform::Paths::SetOverride(platform::Paths::Location::AppData, dir.path());
    FileSystem::GetAppDataItems();
    bool ok = true;
    for (int clients : sizes)
        ok = runSize(clients, dir.path()) && ok;
    return ok ? 0 : 1;
}
