#include "SpecialFiles.h"
#include "StorageFixtures.h"
#include "platform/Paths.h"
#include "records/Errors.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "storage/FileSystem.h"
#include "storage/FileSystemOld.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Hooks.h"
#include "support/OtherUser.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fixtures;
using platform::Paths::Location;

namespace {
const QString EndOfText = QStringLiteral(
    "Passed end of file reading data from SaveData.moa! Your data file seems to be corrupt. Please "
    "report this error.");
const QString LoadFailure = QStringLiteral("File error attempting to load SaveData.moa file! The file may "
                                           "have been corrupted or locked.");

// The system's reason for a failure, as a message adds it at its end.
QString reason(int error) {
    return QStringLiteral("\n\nFurther info: ") + QString::fromLocal8Bit(std::strerror(error));
}
// A "why" of the table below without the system's reason, and that reason alone.
QString notReadWithout(const QString& why) {
    return why.left(why.indexOf(QStringLiteral("\n\n")));
}
QString furtherOf(const QString& why) {
    const qsizetype at = why.indexOf(QStringLiteral("\n\n"));
    return at < 0 ? QString() : why.mid(at);
}

const QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

struct Flags {
    bool sort, onlyTests, extra, recommendations, listAll, noLines;
};
Flags currentFlags() {
    return {Module1::SortSubjectsByLastName,    Module1::printSubOnlyTests,      Module1::printChartExtraInfo,
            Module1::printChartRecommendations, Module1::printChartListAllTests, Module1::printChartNoLines};
}
QString flagText(const Flags& f) {
    QString text;
    for (bool b : {f.sort, f.onlyTests, f.extra, f.recommendations, f.listAll, f.noLines})
        text += b ? QLatin1Char('T') : QLatin1Char('F');
    return text;
}
} // namespace

// The data file: its load and save, older versions, the first-generation file, the exchange writers
// and the failure paths, each in a fresh set of folders.
class TestDataFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mRoot;
    QString appData() const { return mRoot->path() + QStringLiteral("/appdata"); }
    QString appDir() const { return mRoot->path() + QStringLiteral("/app/bin"); }
    QString desktop() const { return mRoot->path() + QStringLiteral("/desktop"); }
    QString dataFile() const { return appData() + QStringLiteral("/MOLA Data Zivezovu/SaveData.moa"); }
    QString oldFile() const { return appDir() + QStringLiteral("/SaveData.dat"); }

    // Runs `save` as the user, its message boxes answered with `answers`: what it returned ("1" or "0"),
    // then the style, title and text of each box. Permissions do not stop root; see testenv::RunAsUser.
    std::optional<QStringList> saveAsUser(const std::function<bool()>& save, const QList<int>& answers) {
        return testenv::RunAsUser(mRoot->path(), [&] { return saveAnswered(save, answers); });
    }
    // The same, as this process's user.
    static QStringList saveAnswered(const std::function<bool()>& save, const QList<int>& answers) {
        testenv::MessageBoxRecorder boxes;
        for (int answer : answers)
            boxes.answer(answer);
        QStringList report{QString::number(save())};
        for (const auto& call : boxes.calls())
            report << QString::number(call.style) << call.title << call.text;
        return report;
    }

    // Runs `load`, a start or its load of the data, as root or (`asUser`) as another user, and checks that it
    // ended the program with `exitCode` after one message, which says why `fileName` was not read (`why`),
    // and that it changed nothing below the test's root folder: no new data set, no file touched.
    void checkStartEndsUnread(const std::function<void()>& load, bool asUser, const QString& fileName,
                              int exitCode, const QString& why) {
        const QStringList before = tree();
        const auto start = [&load] {
            testenv::MessageBoxRecorder boxes;
            QString ended = QStringLiteral("went on");
            try {
                load();
            } catch (const velantry::ExitProgram& e) {
                ended = QStringLiteral("ended with %1").arg(e.code());
            }
            QStringList seen{ended, QString::number(Module1::Save_On_Exit)};
            for (const auto& call : boxes.calls())
                seen << QString::number(call.style) << call.title << call.text;
            return seen;
        };
        const std::optional<QStringList> seen = asUser ? testenv::RunAsUser(mRoot->path(), start) : start();
        QCOMPARE(tree(), before);
        QVERIFY(seen);
        QCOMPARE(*seen,
                 (QStringList{QStringLiteral("ended with %1").arg(exitCode), "0", "16", "Error!",
                              "File error attempting to load " + fileName + " file! " + notReadWithout(why) +
                                  " The file was left as it is. The program will now exit. If you recieve "
                                  "this message again and know of no reason you might be getting it, please "
                                  "contact support at support@velantry.example." +
                                  furtherOf(why)}));
    }

    // Every entry below the test's root folder: its path, kind, mode, size, and a link's target; the
    // content of small files.
    QStringList tree() const {
        QStringList entries;
        QDirIterator all(mRoot->path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString path = all.next();
            struct stat info {};
            if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
                entries << path + QStringLiteral(" not seen");
                continue;
            }
            QString entry = QStringLiteral("%1 %2 %3").arg(path).arg(info.st_mode, 0, 8).arg(info.st_size);
            if (S_ISLNK(info.st_mode))
                entry += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
            else if (S_ISREG(info.st_mode) && info.st_size < 1 << 20)
                entry += QStringLiteral(" ") + QString::fromLatin1(testenv::ReadFile(path).toHex());
            entries << entry;
        }
        entries.sort();
        return entries;
    }

    // Loads the data file; returns the message that ended the program, or an empty text.
    QString load(testenv::MessageBoxRecorder& boxes) {
        try {
            FileSystem::LoadDAT();
        } catch (const velantry::ExitProgram&) {
            return boxes.calls().isEmpty() ? QStringLiteral("(no message)") : boxes.calls().last().text;
        }
        return QString();
    }

private Q_SLOTS:
    void init() {
        Module1::ResetState();
        mRoot = std::make_unique<QTemporaryDir>();
        QDir().mkpath(appData());
        QDir().mkpath(appDir());
        platform::Paths::SetOverride(Location::AppData, appData());
        platform::Paths::SetOverride(Location::ApplicationDir, appDir());
        platform::Paths::SetOverride(Location::Desktop, desktop());
        FileSystem::AppDataFile.clear();
        FileSystem::GetAppDataItems();
    }
    void cleanup() {
        for (const QString& folder : {appData() + QStringLiteral("/MOLA Data Zivezovu"), appDir()})
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        mRoot.reset();
    }

    void firstStartWritesNewDataFile() {
        testenv::MessageBoxRecorder boxes;
        QCOMPARE(load(boxes), QString());
        // 2, True, False, True, True, False, False, 0; each reversed, raised by 5 and ended by C2 96.
        const QByteArray expected("7\xC2\x96jzwY\xC2\x96jxqfK\xC2\x96jzwY\xC2\x96jzwY\xC2\x96jxqfK\xC2\x96"
                                  "jxqfK\xC2\x96"
                                  "5\xC2\x96");
        QCOMPARE(testenv::ReadFile(dataFile()), expected);
        QCOMPARE(Module1::NumSubjects(), 0);
        QCOMPARE(flagText(currentFlags()), QStringLiteral("TFTTFF"));
        QCOMPARE(FileReader::Read(testenv::ReadFile(dataFile()), FileReader::Format::DataFile).version, 2.0);
        QCOMPARE(QFileInfo(dataFile()).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(FileSystem::AppDataFolder).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(FileSystem::BlankHtmFile, platform::Paths::Get(Location::Contents) + "/blank.htm");
        QVERIFY(boxes.calls().isEmpty());
    }

    void clientRoundTrip() {
        auto rich = richClient();
        auto plain = std::make_shared<SubjectData>();
        plain->LName = QStringLiteral("Plain");
        Module1::Subjects = {rich, plain};
        Module1::printChartNoLines = true;
        QVERIFY(FileSystem::SaveDAT());

        const QStringList values = readAllValues(testenv::ReadFile(dataFile()));
        // 8 values in front, 22 + 12 + 1 + 2 x 15 for the rich client, 24 for the plain one.
        QCOMPARE(values.size(), 8 + 65 + 24);
        QCOMPARE(values.mid(0, 8),
                 (QStringList{"2", "False", "False", "False", "False", "False", "True", "2"}));
        QCOMPARE(values.at(8 + 23 + 1 + 3), QString()); // the answer never given is an empty text
        QCOMPARE(values.at(8 + 35 + 8), QStringLiteral("2021-3-5-14-7-9"));
        QCOMPARE(values.at(8 + 35 + 15 + 8), QString()); // the undated test

        Module1::ResetState();
        testenv::MessageBoxRecorder boxes;
        QCOMPARE(load(boxes), QString());
        QCOMPARE(Module1::NumSubjects(), 2);
        QCOMPARE(Module1::Subjects[0]->CheckMatch(*rich), 3);
        QCOMPARE(Module1::Subjects[1]->CheckMatch(*plain), 3);
        QVERIFY(!Module1::Subjects[1]->QnA_List[0]->IsSet);
        const QnA_Data& answers = *Module1::Subjects[0]->QnA_List[0];
        QVERIFY(answers.IsSet);
        QCOMPARE(answers.NumVals(), 10);
        QCOMPARE(answers.Value[0], std::optional<QString>(QStringLiteral("yes")));
        QCOMPARE(answers.Value[1], std::optional<QString>(QString()));
        QCOMPARE(Module1::Subjects[0]->Tests[1]->TDate, std::nullopt);
        QCOMPARE(Module1::Subjects[0]->Notes, rich->Notes);
        QVERIFY(Module1::printChartNoLines);
    }

    void olderVersions_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("flags");   // after the load; before it all are F but sort is T
        QTest::addColumn<QString>("first");   // first name of the client
        QTest::addColumn<qint64>("skinTone"); // converted from the old scale before 1.2
        QTest::addColumn<bool>("dated");      // the old date text parsed (versions below 1.4)
        QTest::addColumn<bool>("fullTest");   // blood pressure and temperature present
        const QString oldDate = QStringLiteral("3/5/2021 2:07:09 PM");
        const QStringList six{"False", "True", "False", "False", "True", "True"};
        QTest::newRow("2.0") << (QStringList{"2"} + six + QStringList{"1"} +
                                 currentClient("Ann", "Lee", oldDate))
                             << "FTFFTT"
                             << "Ann" << qint64(3) << false << true;
        QTest::newRow("1.4") << (QStringList{"1.4"} + six + QStringList{"1"} +
                                 currentClient("Ann", "Lee", oldDate))
                             << "FTFFTT"
                             << "Ann" << qint64(3) << false << true;
        QTest::newRow("1.31") << (QStringList{"1.31"} + six + QStringList{"1"} +
                                  currentClient("Ann", "Lee", oldDate))
                              << "FTFFTT"
                              << "Ann" << qint64(3) << true << true;
        QTest::newRow("1.3") << (QStringList{"1.3"} + six.mid(0, 5) + QStringList{"1"} +
                                 currentClient("Ann", "Lee", oldDate))
                             << "FTFFTF"
                             << "Ann" << qint64(3) << true << true;
        QTest::newRow("1.2") << (QStringList{"1.2", "False", "1"} + currentClient("Ann", "Lee", oldDate))
                             << "FFTTFF"
                             << "Ann" << qint64(3) << true << true;
        QTest::newRow("1.1") << (QStringList{"1.1", "False", "1"} + client1_1("Ann", "Lee", "10", oldDate))
                             << "FFTTFF"
                             << "Ann" << qint64(4) << true << false;
        QTest::newRow("1.0") << (QStringList{"1", "1"} + client1_0("Lee", "7.5", oldDate)) << "TFTTFF"
                             << "" << qint64(3) << true << false;
    }
    void olderVersions() {
        QFETCH(QStringList, values);
        QFETCH(QString, flags);
        QFETCH(QString, first);
        QFETCH(qint64, skinTone);
        QFETCH(bool, dated);
        QFETCH(bool, fullTest);
        QVERIFY(testenv::WriteFile(dataFile(), valuesFile(values)));
        Module1::SortSubjectsByLastName = true;

        testenv::MessageBoxRecorder boxes;
        QCOMPARE(load(boxes), QString());
        QCOMPARE(flagText(currentFlags()), flags);
        QCOMPARE(Module1::NumSubjects(), 1);
        const SubjectData& s = *Module1::Subjects[0];
        QCOMPARE(s.FName, first);
        QCOMPARE(s.LName, QStringLiteral("Lee"));
        QCOMPARE(s.SkinTone, skinTone);
        QCOMPARE(s.Notes, QStringLiteral("Notes"));
        QCOMPARE(s.QnA_List[0]->IsSet, values.contains(QStringLiteral("answer 9")));
        QCOMPARE(s.NumTests(), 1);
        const TestData& t = *s.Tests[0];
        QCOMPARE(t.SaltsIn, 14.0f);
        QVERIFY(t.SaltsDilute);
        QCOMPARE(t.Debris, 1);
        QCOMPARE(t.UreasA, 2.0f);
        QCOMPARE(t.BMIValue, 24.2f);
        QCOMPARE(t.Comments, QStringLiteral("Comment"));
        // Below 1.4 the old parser reads the date; from 1.4 on the current parser finds no date in it.
        QCOMPARE(t.TDate.has_value(), dated);
        if (dated)
            QCOMPARE(*t.TDate, QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9)));
        QCOMPARE(t.BPS, fullTest || first == "Ann" ? 120.0f : 0.0f);
        QCOMPARE(t.Temperature, fullTest ? QStringLiteral("98.6") : QString());

        // The next save writes version 2.0, which loads to the same data set.
        QVERIFY(FileSystem::SaveDAT());
        QCOMPARE(readAllValues(testenv::ReadFile(dataFile())).first(), QStringLiteral("2"));
        auto before = Module1::Subjects[0];
        QCOMPARE(load(boxes), QString());
        QCOMPARE(Module1::Subjects[0]->CheckMatch(*before), 3);
    }

    // A test date of an older file that needs the fallback parse: the reader shows nothing and hands the
    // notice back with its result, also when the file fails after the date. The load shows it before its
    // own message, and a run shows it once.
    void oldDateNoticeAfterTheRead() {
        vbSupportLib::dateErrorShown = false;
        const QByteArray whole = valuesFile(QStringList{"1.31"} + QStringList(6, "False") + QStringList{"1"} +
                                            currentClient("Ann", "Lee", "2003/12/31 09:30:00"));
        const QByteArray cut = whole.chopped(3);
        testenv::MessageBoxRecorder boxes;
        const auto read = FileReader::Read(whole, FileReader::Format::DataFile);
        QVERIFY(read.ok());
        QCOMPARE(read.dateNotice, vbSupportLib::DateNotice::Complications);
        const auto failed = FileReader::Read(cut, FileReader::Format::DataFile);
        QCOMPARE(failed.failure, FileReader::Failure::EndOfData);
        QCOMPARE(failed.dateNotice, vbSupportLib::DateNotice::Complications);
        QVERIFY(boxes.calls().isEmpty());

        QVERIFY(testenv::WriteFile(dataFile(), cut));
        QCOMPARE(load(boxes), EndOfText);
        QCOMPARE(boxes.calls().size(), 2);
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Warning"));
        QVERIFY(boxes.calls()[0].text.startsWith(
            QStringLiteral("There were complications while parsing a date.")));

        QVERIFY(testenv::WriteFile(dataFile(), whole));
        QCOMPARE(load(boxes), QString());
        QCOMPARE(boxes.calls().size(), 2);
        QCOMPARE(Module1::Subjects.at(0)->Tests.at(0)->TDate,
                 std::optional(QDateTime(QDate(2003, 12, 31), QTime(9, 30))));
    }

    void oldSkinTones_data() {
        QTest::addColumn<QString>("old");
        QTest::addColumn<qint64>("tone");
        for (auto [old, tone] : std::initializer_list<std::pair<const char*, qint64>>{
                 {"10", 4}, {"8", 3}, {"7.5", 3}, {"5", 2}, {"4", 1}, {"3", 1}, {"2", 0}, {"1", 0}, {"0", 0}})
            QTest::newRow(old) << QString::fromLatin1(old) << tone;
    }
    void oldSkinTones() {
        QFETCH(QString, old);
        QFETCH(qint64, tone);
        const QStringList values =
            QStringList{"1.1", "1", "1"} + client1_1("A", "B", old, "3/5/2021 1:00:00 AM");
        const auto current = FileReader::Read(valuesFile(values), FileReader::Format::ExchangeFile);
        QVERIFY(current.ok());
        QCOMPARE(current.clients.at(0)->SkinTone, tone);
        // The first-generation twin reads the same values to the same record.
        const auto old1 = FileReader::Read(oldValuesFile(values), FileReader::Format::OldExchangeFile);
        QVERIFY(old1.ok());
        QCOMPARE(old1.clients.at(0)->SkinTone, tone);
    }

    void questionnaireBlock() {
        // A count of 2 with index 0 twice: the second answers win.
        const QStringList front = QStringList{"2", "1", "1"}; // a clients file holding one client
        QStringList values = front + fields22("A", "B", "0") + QStringList{"2", "0"};
        for (int i = 0; i < 10; ++i)
            values << QStringLiteral("first");
        values << "0";
        for (int i = 0; i < 10; ++i)
            values << QStringLiteral("second %1").arg(i);
        values << "0";
        const auto read = FileReader::Read(valuesFile(values), FileReader::Format::ExchangeFile);
        QVERIFY(read.ok());
        QCOMPARE(read.clients.at(0)->QnA_List[0]->Value[9],
                 std::optional<QString>(QStringLiteral("second 9")));

        // Slot index 1 holds no answer set.
        values =
            front + fields22("A", "B", "0") + QStringList{"1", "1"} + QStringList(10, "x") + QStringList{"0"};
        const auto slot1 = FileReader::Read(valuesFile(values), FileReader::Format::ExchangeFile);
        QCOMPARE(slot1.failure, FileReader::Failure::Damaged);
        QVERIFY(slot1.clients.empty());
    }

    // Exchange files of both generations, every kind, through the one reader the import uses: the
    // versions each format accepts, the preferences skipped by version, the layouts of version 1.1.
    void exchangeFiles_data() {
        using F = FileReader::Format;
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("failure");
        QTest::addColumn<qint64>("kind"); // -1: none read
        QTest::addColumn<int>("clients");
        QTest::addColumn<int>("tests");
        const QString date = QStringLiteral("2021-3-5-14-7-9");
        const QString oldDate = QStringLiteral("3/5/2021 2:07:09 PM");
        const int ok = int(FileReader::Failure::None);
        const int version = int(FileReader::Failure::UnknownVersion);
        const int end = int(FileReader::Failure::EndOfData);
        const QStringList client = currentClient("Ann", "Lee", date);
        QTest::newRow("2.0 all data")
            << int(F::ExchangeFile)
            << QStringList{"2", "0"} + QStringList(6, "True") + QStringList{"1"} + client << ok << qint64(0)
            << 1 << 0;
        QTest::newRow("1.3 all data, five flags")
            << int(F::ExchangeFile)
            << QStringList{"1.3", "0"} + QStringList(5, "True") + QStringList{"1"} + client << ok << qint64(0)
            << 1 << 0;
        QTest::newRow("1.2 all data, one flag")
            << int(F::ExchangeFile) << QStringList{"1.2", "0", "True", "1"} + client << ok << qint64(0) << 1
            << 0;
        QTest::newRow("2.0 clients") << int(F::ExchangeFile) << QStringList{"2", "1", "2"} + client + client
                                     << ok << qint64(1) << 2 << 0;
        QTest::newRow("1.1 clients") << int(F::ExchangeFile)
                                     << QStringList{"1.1", "1", "1"} + client1_1("Ann", "Lee", "5", oldDate)
                                     << ok << qint64(1) << 1 << 0;
        QTest::newRow("1.4 tests") << int(F::ExchangeFile)
                                   << QStringList{"1.4", "2", "2"} + test15(date) + test15(date) << ok
                                   << qint64(2) << 0 << 2;
        QTest::newRow("1.1 tests") << int(F::ExchangeFile)
                                   << QStringList{"1.1", "2", "1"} + test18old(oldDate) << ok << qint64(2)
                                   << 0 << 1;
        QTest::newRow("kind 3") << int(F::ExchangeFile) << QStringList{"2", "3", "1"} << ok << qint64(3) << 0
                                << 0;
        QTest::newRow("tests cut after the kind")
            << int(F::ExchangeFile) << QStringList{"2", "2"} << end << qint64(2) << 0 << 0;
        QTest::newRow("version 1.0") << int(F::ExchangeFile) << QStringList{"1", "1", "0"} << version
                                     << qint64(-1) << 0 << 0;
        QTest::newRow("version 2.1") << int(F::ExchangeFile) << QStringList{"2.1", "1", "0"} << version
                                     << qint64(-1) << 0 << 0;
        QTest::newRow("mol 1.4 clients")
            << int(F::OldExchangeFile) << QStringList{"1.4", "1", "1"} + client << ok << qint64(1) << 1 << 0;
        QTest::newRow("mol 1.31 all data")
            << int(F::OldExchangeFile)
            << QStringList{"1.31", "0"} + QStringList(6, "False") + QStringList{"1"} + client << ok
            << qint64(0) << 1 << 0;
        QTest::newRow("mol 2.0") << int(F::OldExchangeFile) << QStringList{"2", "1", "0"} << version
                                 << qint64(-1) << 0 << 0;
        QTest::newRow("dat 1.3, five flags")
            << int(F::OldDataFileImport)
            << QStringList{"1.3"} + QStringList(5, "True") + QStringList{"1"} + client << ok << qint64(0) << 1
            << 0;
        QTest::newRow("dat 1.1") << int(F::OldDataFileImport)
                                 << QStringList{"1.1", "True", "1"} + client1_1("Ann", "Lee", "5", oldDate)
                                 << ok << qint64(0) << 1 << 0;
        QTest::newRow("dat 1.0") << int(F::OldDataFileImport) << QStringList{"1", "0"} << version
                                 << qint64(-1) << 0 << 0;
    }
    void exchangeFiles() {
        QFETCH(int, format);
        QFETCH(QStringList, values);
        QFETCH(int, failure);
        QFETCH(qint64, kind);
        QFETCH(int, clients);
        QFETCH(int, tests);
        const auto f = static_cast<FileReader::Format>(format);
        const bool old = f != FileReader::Format::ExchangeFile;
        const auto read = FileReader::Read(old ? oldValuesFile(values) : valuesFile(values), f);
        QCOMPARE(int(read.failure), failure);
        QCOMPARE(read.version, ValueFile::ToDouble(values.first()));
        QCOMPARE(read.kind, kind < 0 ? std::nullopt : std::optional<qint64>(kind));
        QCOMPARE(int(read.clients.size()), clients);
        QCOMPARE(int(read.tests.size()), tests);
        for (const auto& c : read.clients) {
            QCOMPARE(c->LName, QStringLiteral("Lee"));
            QCOMPARE(c->Tests.at(0)->Comments, QStringLiteral("Comment"));
        }
        for (const auto& t : read.tests)
            QCOMPARE(*t->TDate, QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9)));
        // The import picks the format by the name's last three letters.
        QCOMPARE(FileReader::ImportFormat(QStringLiteral("x.MOL")), FileReader::Format::OldExchangeFile);
        QCOMPARE(FileReader::ImportFormat(QStringLiteral("SaveData.dat")),
                 FileReader::Format::OldDataFileImport);
        QCOMPARE(FileReader::ImportFormat(QStringLiteral("x.moa")), FileReader::Format::ExchangeFile);
    }

    void damagedDataFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = valuesFile(QStringList{"2"} + QStringList(6, "True") + QStringList{"1"} +
                                           currentClient("Ann", "Lee", "2021-3-5-14-7-9"));
        QTest::newRow("empty file") << QByteArray() << EndOfText;
        QTest::newRow("cut inside a client") << good.left(good.size() / 2) << EndOfText;
        QTest::newRow("last terminator missing") << good.chopped(2) << EndOfText;
        QTest::newRow("version 1.5") << valuesFile({"1.5", "True"})
                                     << "SaveData.moa file version of 1.5 does not match any known versions! "
                                        "Exiting.";
        QTest::newRow("version 3")
            << valuesFile({"3"})
            << "SaveData.moa file version of 3 does not match any known versions! Exiting.";
        QTest::newRow("version 0")
            << valuesFile({"abc"})
            << "SaveData.moa file version of 0 does not match any known versions! Exiting.";
        QTest::newRow("count beyond the file")
            << valuesFile(QStringList{"2"} + QStringList(6, "True") + QStringList{"99999999999"})
            << LoadFailure;
        QTest::newRow("negative count")
            << valuesFile(QStringList{"2"} + QStringList(6, "True") + QStringList{"-1"}) << LoadFailure;
        QStringList slot1 = QStringList{"2"} + QStringList(6, "True") + QStringList{"1"} +
                            fields22("A", "B", "0") + QStringList{"1", "1"} + QStringList(10, "x") +
                            QStringList{"0"};
        QTest::newRow("questionnaire slot 1") << valuesFile(slot1) << LoadFailure;
    }
    void damagedDataFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QVERIFY(testenv::WriteFile(dataFile(), bytes));
        testenv::MessageBoxRecorder boxes;
        QVERIFY(load(boxes).startsWith(message));
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls().first().style, 16);
        QCOMPARE(boxes.calls().first().title, QStringLiteral("Error!"));
        QVERIFY(!Module1::Save_On_Exit);
        // Nothing is saved afterwards, and the file stays as it was.
        QVERIFY(!FileSystem::SaveDAT());
        QCOMPARE(testenv::ReadFile(dataFile()), bytes);
    }

    // Counts are read strictly: a count whose text is not a whole number fails the load instead of
    // reading as its leading number and dropping the records after it. An explicit plus sign is still
    // a whole number; a blank is not part of one.
    void countTexts_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("loads");
        QTest::newRow("3") << "3" << true;
        QTest::newRow("+3") << "+3" << true;
        QTest::newRow("30l") << "30l" << false;
        QTest::newRow("abc") << "abc" << false;
        QTest::newRow("3x") << "3x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading blank") << " 3" << false;
        QTest::newRow("trailing blank") << "3 " << false;
        QTest::newRow("3.0") << "3.0" << false;
        QTest::newRow("-3") << "-3" << false;
    }
    void countTexts() {
        QFETCH(QString, count);
        QFETCH(bool, loads);
        const QString date = QStringLiteral("2021-3-5-14-7-9");
        // As the client count of a data file holding three clients.
        QStringList clients = QStringList{"2"} + QStringList(6, "True") + QStringList{count};
        for (const char* name : {"A", "B", "C"})
            clients += currentClient(name, "Lee", date);
        const QByteArray bytes = valuesFile(clients);
        QVERIFY(testenv::WriteFile(dataFile(), bytes));
        testenv::MessageBoxRecorder boxes;
        const QString message = load(boxes);
        if (loads) {
            QCOMPARE(message, QString());
            QCOMPARE(Module1::NumSubjects(), 3);
        } else {
            QVERIFY(message.startsWith(LoadFailure));
            QVERIFY(!FileSystem::SaveDAT());
            QCOMPARE(testenv::ReadFile(dataFile()), bytes);
        }

        // As a client's test count, and as the count of answer sets, in an exchange file.
        QStringList tests = QStringList{"2", "1", "1"} + fields22("A", "Lee", "0") + QStringList{"0", count};
        for (int i = 0; i < 3; ++i)
            tests += test15(date);
        const auto read = FileReader::Read(valuesFile(tests), FileReader::Format::ExchangeFile);
        QCOMPARE(read.ok(), loads);
        if (loads)
            QCOMPARE(read.clients.at(0)->NumTests(), 3);
        QStringList answers = QStringList{"2", "1", "1"} + fields22("A", "Lee", "0") +
                              QStringList{count.contains(u'3') ? QString(count).replace(u'3', u'1') : count};
        for (int i = 0; i < 3; ++i)
            answers += answers10().mid(1);
        answers += QStringList{"0"};
        QCOMPARE(FileReader::Read(valuesFile(answers), FileReader::Format::ExchangeFile).ok(), loads);
    }

    void valuesAfterTheLastClientAreDropped() {
        QVERIFY(testenv::WriteFile(dataFile(), valuesFile(QStringList{"2"} + QStringList(6, "False") +
                                                          QStringList{"0", "left", "over"})));
        testenv::MessageBoxRecorder boxes;
        QCOMPARE(load(boxes), QString());
        QVERIFY(FileSystem::SaveDAT());
        QCOMPARE(readAllValues(testenv::ReadFile(dataFile())).size(), 8);
    }

    // Start-up removes what an interrupted save left in the data folder and nothing a person could have
    // made: copies of the data file under names of the user's own stay, byte for byte, through a start
    // and a quit.
    void userCopiesSurviveStartAndQuit() {
        const QString folder = appData() + QStringLiteral("/MOLA Data Zivezovu/");
        Module1::Subjects = {richClient()};
        QVERIFY(FileSystem::SaveDAT());
        const QByteArray data = testenv::ReadFile(dataFile());
        const QStringList copies{"SaveData.moa.backup",
                                 "SaveData.moa.broken",
                                 "SaveData.moa.Oldest",
                                 "SaveData.moa.200101",
                                 "SaveData.moa.velantry-save-Ab12Cd",
                                 ".SaveData.moa.velantry-save-Ab12C",
                                 "velantry-save-Ab12Cd",
                                 ".velantry-save-Ab12C",
                                 ".velantry-save-Ab12Cd.old"};
        for (int i = 0; i < copies.size(); ++i)
            QVERIFY(testenv::WriteFile(folder + copies[i], data + QByteArray::number(i)));

        const auto startAndQuit = [this] {
            Module1::ResetState();
            FileSystem::GetAppDataItems();
            testenv::MessageBoxRecorder boxes;
            QCOMPARE(load(boxes), QString());
            QVERIFY(FileSystem::SaveDAT());
        };
        const auto verifyCopies = [&] {
            for (int i = 0; i < copies.size(); ++i)
                QCOMPARE(testenv::ReadFile(folder + copies[i]), data + QByteArray::number(i));
            QStringList expected = copies + QStringList{"SaveData.moa"};
            expected.sort();
            QCOMPARE(
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                expected);
            QCOMPARE(testenv::ReadFile(dataFile()), data);
        };
        startAndQuit();
        verifyCopies();
        if (QTest::currentTestFailed())
            return;

        // A save killed halfway through its write leaves nothing where the file system offers unnamed
        // files, and its temporary file elsewhere.
        QVERIFY(testenv::EndedMidWrite([&] { FileSystem::WriteWholeFile(dataFile(), data); }));
        QStringList leftovers = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : copies + QStringList{"SaveData.moa"})
            leftovers.removeOne(name);
        QVERIFY(leftovers.size() <= 1);
        // What ended saves leave, of this version and of earlier ones, beside the data file and in
        // another folder: the next start removes it in the data folder only.
        leftovers += QStringList{".velantry-save-Xy34Zw", ".SaveData.moa.velantry-save-Xy34Zw"};
        for (const QString& name : leftovers) {
            QVERIFY(testenv::WriteFile(folder + name, "ended save"));
            QVERIFY(testenv::WriteFile(appDir() + QLatin1Char('/') + name, "not in the data folder"));
        }
        startAndQuit();
        verifyCopies();
        for (const QString& name : leftovers)
            QVERIFY(QFileInfo::exists(appDir() + QLatin1Char('/') + name));
    }

    // A save onto a full disk: the data file stays as it was, byte for byte, with no temporary file left
    // beside it; the save-failure message offers the Desktop copy; once there is room, the next save
    // writes the whole data set. The disk is full by a file size limit, or for real where a small file
    // system can be mounted. (A small file: the toolkit's own writer lost it in its buffer.)
    void fullDiskSave_data() {
        QTest::addColumn<bool>("realFileSystem");
        QTest::newRow("file size limit") << false;
        QTest::newRow("small file system") << true;
    }
    void fullDiskSave() {
        QFETCH(bool, realFileSystem);
        const QString folder = appData() + QStringLiteral("/MOLA Data Zivezovu");
        std::optional<testenv::SmallFileSystem> small;
        if (realFileSystem) {
            small.emplace(folder);
            if (!small->mounted())
                QSKIP("No small file system can be mounted here.");
        }
        Module1::Subjects = {richClient(), richClient()};
        QVERIFY(FileSystem::SaveDAT());
        const QByteArray former = testenv::ReadFile(dataFile());
        Module1::Subjects.push_back(richClient());
        Module1::Subjects.push_back(richClient());
        const QString filler = folder + QStringLiteral("/filler");
        // Every block of the file system taken.
        if (realFileSystem)
            QVERIFY(small->Fill(QStringLiteral("filler")));

        testenv::MessageBoxRecorder boxes;
        boxes.answer(platform::AnswerNo);
        {
            std::optional<testenv::FullDisk> disk;
            if (!realFileSystem)
                disk.emplace(static_cast<rlim_t>(former.size()));
            QVERIFY(!FileSystem::SaveDAT());
        }
        QCOMPARE(boxes.calls().size(), 1);
        QVERIFY(boxes.calls().first().text.startsWith(QStringLiteral(
            "File error attempting to save SaveData.moa file! The saved file may now be corrupted.")));
        QCOMPARE(boxes.calls().first().style, 20);
        QCOMPARE(testenv::ReadFile(dataFile()), former);
        QFile::remove(filler);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"SaveData.moa"});

        // Room again.
        QVERIFY(FileSystem::SaveDAT());
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(testenv::ReadFile(dataFile()), FileSystem::DataSetBytes(false));
        Module1::ResetState();
        QCOMPARE(load(boxes), QString());
        QCOMPARE(Module1::NumSubjects(), 4);
    }

    // A data file that is there but cannot be read is never taken for no data file: no new data set is
    // made, no save is offered, nothing anywhere is written, and the one message names the data file with
    // the system's reason or what the name is. The program ends with a status that is not 0.
    void dataFileOutOfReach_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("why");
        // "%file", "%folder" and "%stick" stand for the data file, its folder and the folder of a disk that
        // is not mounted, which each test makes anew.
        const QString file = QStringLiteral("%file");
        QTest::newRow("link to a missing file")
            << "link"
            << "'" + file + "' (a link to '%stick/SaveData.moa') could not be opened." + reason(ENOENT);
        QTest::newRow("data folder links to a missing folder")
            << "folder link"
            << "The folder '%folder' that holds '" + file + "' cannot be reached." + reason(ENOENT);
        QTest::newRow("named pipe") << "pipe"
                                    << "'" + file +
                                           "' is a named pipe, not a file that the program can read.";
        QTest::newRow("folder") << "folder"
                                << "'" + file + "' is a folder, not a file that the program can read.";
        QTest::newRow("socket") << "socket"
                                << "'" + file + "' is a socket, not a file that the program can read.";
        // The data file's name leads to /dev/zero, whose read would never end.
        QTest::newRow("device") << "device"
                                << "'" + file + "' is a device, not a file that the program can read.";
        QTest::newRow("2 GiB file") << "huge"
                                    << "'" + file + "' is too large to be a file of this program.";
        QTest::newRow("something else")
            << "foreign"
            << "'" + file + "' is not a data file of the program: it does not begin as one does.";
        QTest::newRow("data folder that may not be searched")
            << "closed folder"
            << "'" + file + "' cannot be reached." + reason(EACCES);
        QTest::newRow("data file that may not be read")
            << "closed file"
            << "'" + file + "' could not be opened." + reason(EACCES);
    }
    void dataFileOutOfReach() {
        QFETCH(QString, setup);
        QFETCH(QString, why);
        const QString folder = appData() + QStringLiteral("/MOLA Data Zivezovu");
        why.replace(QStringLiteral("%file"), dataFile())
            .replace(QStringLiteral("%folder"), folder)
            .replace(QStringLiteral("%stick"), mRoot->path() + QStringLiteral("/stick"));
        const QByteArray name = QFile::encodeName(dataFile());
        const bool asUser = setup.startsWith(QStringLiteral("closed"));
        if (asUser)
            VELANTRY_SKIP_WITHOUT_OTHER_USER();
        if (setup == "link") {
            QVERIFY(QFile::link(mRoot->path() + QStringLiteral("/stick/SaveData.moa"), dataFile()));
        } else if (setup == "folder link") {
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QFile::link(mRoot->path() + QStringLiteral("/stick/MOLA Data Zivezovu"), folder));
        } else if (setup == "pipe") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (setup == "folder") {
            QVERIFY(QDir().mkdir(dataFile()));
        } else if (setup == "socket") {
            const int socket = BindSocket(folder, QStringLiteral("SaveData.moa"));
            QVERIFY(socket >= 0);
            ::close(socket);
        } else if (setup == "device") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dataFile()));
        } else if (setup == "huge") {
            LargeFiles::make(dataFile(), FileSystem::DataSetBytes(false), LargeFiles::Huge);
        } else if (setup == "foreign") {
            QVERIFY(testenv::WriteFile(dataFile(), QByteArray(2 << 20, '\0')));
        } else {
            QVERIFY(testenv::WriteFile(dataFile(), FileSystem::DataSetBytes(false)));
            QVERIFY(QFile::setPermissions(setup == "closed folder" ? folder : dataFile(), {}));
        }
        // The whole start: the data folder is located again, then the data file loaded.
        checkStartEndsUnread(
            [] {
                FileSystem::GetAppDataItems();
                FileSystem::LoadDAT();
            },
            asUser, QStringLiteral("SaveData.moa"), 1, why);
    }

    // A data file that does not fit in the memory the system grants, or whose records do not, ends the
    // start with that reason, not as a damaged file; it is left as it is. Made to happen in a child whose
    // memory is limited.
    void dataFileLargerThanTheMemory_data() {
        QTest::addColumn<QByteArray>("beginning");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<QString>("why");
        QTest::newRow("900 MiB file") << FileSystem::DataSetBytes(false) << LargeFiles::Large << QByteArray()
                                      << "'%file' is too large to be read into the memory available.";
        // One client, whose first value takes 160 MiB of the file: the file fits, its text (twice that)
        // does not.
        QTest::newRow("records larger than the memory")
            << valuesFile(QStringList{"2"} + QStringList(6, "True") + QStringList{"1"}) << (qint64(160) << 20)
            << QByteArray("\xC2\x96") << "There is not enough memory to load SaveData.moa.";
    }
    void dataFileLargerThanTheMemory() {
        QFETCH(QByteArray, beginning);
        QFETCH(qint64, size);
        QFETCH(QByteArray, ending);
        QFETCH(QString, why);
        VELANTRY_SKIP_WITH_ADDRESS_SANITIZER();
        LargeFiles::make(dataFile(), beginning, size, ending);
        const std::optional<QStringList> seen = testenv::RunInChild([&] {
            if (!LimitMemoryTo(qint64(256) << 20))
                return QStringList{QStringLiteral("no limit")};
            testenv::MessageBoxRecorder boxes;
            return QStringList{load(boxes)};
        });
        QVERIFY(seen);
        QCOMPARE(*seen,
                 QStringList{"File error attempting to load SaveData.moa file! " +
                             why.replace(QStringLiteral("%file"), dataFile()) +
                             " The file was left as it is. The program will now exit. If you recieve "
                             "this message again and know of no reason you might be getting it, please "
                             "contact support at support@velantry.example."});
        QCOMPARE(QFileInfo(dataFile()).size(), size);
    }

    // The question after a failed save says where the data file is: its folder, or the folder of the file a
    // link in its place points to.
    void saveFailureNamesWhereTheDataFileIs_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("data file") << false;
        QTest::newRow("link to a file elsewhere") << true;
    }
    void saveFailureNamesWhereTheDataFileIs() {
        QFETCH(bool, link);
        const QString elsewhere = mRoot->path() + QStringLiteral("/synced");
        if (link) {
            QVERIFY(testenv::WriteFile(elsewhere + QStringLiteral("/SaveData.moa"), QByteArray()));
            QVERIFY(QFile::link(elsewhere + QStringLiteral("/SaveData.moa"), dataFile()));
        }
        Module1::Subjects = {richClient()};
        testenv::MessageBoxRecorder boxes;
        boxes.answer(platform::AnswerNo);
        {
            const testenv::FullDisk disk(1);
            QVERIFY(disk.active());
            QVERIFY(!FileSystem::SaveDAT());
        }
        QCOMPARE(boxes.calls().size(), 1);
        const QString folder = link ? elsewhere : appData() + QStringLiteral("/MOLA Data Zivezovu");
        QVERIFY2(
            boxes.calls().first().text.contains("you can later replace the damaged original file (located in "
                                                "the folder '" +
                                                folder + "') with this one."),
            qPrintable(boxes.calls().first().text));
    }

    void locateFailure() {
        const QString folder = appData() + QStringLiteral("/MOLA Data Zivezovu");
        QDir(folder).removeRecursively();
        QVERIFY(testenv::WriteFile(folder, "in the way"));
        testenv::MessageBoxRecorder boxes;
        QVERIFY_THROWS_EXCEPTION(velantry::ExitProgram, FileSystem::GetAppDataItems());
        QVERIFY(boxes.calls().first().text.startsWith(
            QStringLiteral("File error attempting to locate your system's Application Data folder.")));
        QVERIFY(!Module1::Save_On_Exit);
    }

    // A data file the user made read-only is not replaced, although the data folder would let a rename
    // through: the old bytes and mode stay, the save-failure message offers the Desktop copy, and the copy
    // holds exactly what the save would have written. No: nothing more. A copy that fails too asks again,
    // naming the copy.
    void unwritableDataFile() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        Module1::Subjects = {richClient()};
        QVERIFY(FileSystem::SaveDAT());
        const QByteArray former = testenv::ReadFile(dataFile());
        QVERIFY(QFile::setPermissions(dataFile(), kReadOnly));
        Module1::Subjects.push_back(richClient());
        const auto save = [] { return FileSystem::SaveDAT(); };
        const QString failure = QStringLiteral(
            "File error attempting to save SaveData.moa file! The saved file may now be corrupted. Do you "
            "wish to now attempt to save another copy of the file to your Desktop?");

        QVERIFY(!QFileInfo::exists(desktop()));
        auto asUser = saveAsUser(save, {platform::AnswerYes});
        QVERIFY(asUser);
        QCOMPARE(asUser->size(), 4);
        QCOMPARE(asUser->mid(0, 3), (QStringList{"1", "20", "Error!"}));
        QVERIFY(asUser->at(3).startsWith(failure));
        QCOMPARE(testenv::ReadFile(dataFile()), former);
        QCOMPARE(QFileInfo(dataFile()).permissions() & 0x7077, kReadOnly);
        QCOMPARE(
            QDir(FileSystem::AppDataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"SaveData.moa"});
        QCOMPARE(testenv::ReadFile(desktop() + QStringLiteral("/SaveData.moa")),
                 FileSystem::DataSetBytes(false));

        asUser = saveAsUser(save, {platform::AnswerNo});
        QVERIFY(asUser);
        QCOMPARE(asUser->size(), 4);
        QCOMPARE(asUser->at(0), QStringLiteral("0"));

        const QString blockedDesktop = dataFile() + QStringLiteral("/Desktop");
        platform::Paths::SetOverride(Location::Desktop, blockedDesktop);
        asUser = saveAsUser(save, {platform::AnswerYes, platform::AnswerNo});
        QVERIFY(asUser);
        QCOMPARE(asUser->size(), 7);
        QCOMPARE(asUser->at(0), QStringLiteral("0"));
        QVERIFY(asUser->at(6).contains(blockedDesktop + QStringLiteral("/SaveData.moa file!")));
        QCOMPARE(testenv::ReadFile(dataFile()), former);
    }

    void allDataExport() {
        Module1::Subjects = {richClient()};
        QVERIFY(FileSystem::SaveDAT());
        const QByteArray dataBytes = testenv::ReadFile(dataFile());
        const QString target = mRoot->path() + QStringLiteral("/all.moa");
        QVERIFY(FileSystem::SaveDAT(target));
        QCOMPARE(testenv::ReadFile(dataFile()), dataBytes);
        QStringList values = readAllValues(testenv::ReadFile(target));
        QCOMPARE(values.mid(0, 2), (QStringList{"2", "0"}));
        QCOMPARE(QFileInfo(target).permissions() & 0x0077, QFileDevice::Permissions());
        values.removeAt(1);
        QCOMPARE(values, readAllValues(dataBytes)); // the data file is the all-data file without its marker

        // Written even after a failed load, which only stops the data file's save.
        Module1::Save_On_Exit = false;
        QVERIFY(FileSystem::SaveDAT(target));
        QVERIFY(!FileSystem::SaveDAT());
    }

    // A refused all-data export: the save-failure question names the chosen file, says that nothing
    // partly written was left (the file is written whole or not at all), and ends with the system's
    // reason, a full disk's too: the question says nothing of space. The file stays as it was, with
    // nothing beside it. The disk is full by a file size limit, or for real where a small file system can
    // be mounted. Before, a full disk gave no reason, and the question said the file "may now be
    // corrupted".
    void allDataExportFailureReason_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << "read-only"
                                        << "Permission denied";
        QTest::newRow("file size limit") << "size limit"
                                         << "File too large";
        QTest::newRow("full file system") << "full"
                                          << "No space left on device";
    }
    void allDataExportFailureReason() {
        QFETCH(QString, refusal);
        QFETCH(QString, reason);
        if (refusal == QStringLiteral("read-only"))
            VELANTRY_SKIP_WITHOUT_OTHER_USER();
        const QString folder = mRoot->path() + QStringLiteral("/export");
        QVERIFY(QDir().mkpath(folder));
        std::optional<testenv::SmallFileSystem> small;
        if (refusal == QStringLiteral("full")) {
            small.emplace(folder);
            if (!small->mounted())
                QSKIP("No small file system can be mounted here.");
        }
        Module1::Subjects = {richClient(), richClient()};
        const QString target = folder + QStringLiteral("/all.moa");
        QVERIFY(testenv::WriteFile(target, "old"));
        if (refusal == QStringLiteral("read-only"))
            QVERIFY(QFile::setPermissions(target, kReadOnly));
        if (small)
            QVERIFY(small->Fill(QStringLiteral("filler")));
        const auto save = [target] { return FileSystem::SaveDAT(target); };
        std::optional<QStringList> asked;
        if (refusal == QStringLiteral("size limit")) {
            testenv::FullDisk disk(16);
            QVERIFY(disk.active());
            asked = saveAnswered(save, {platform::AnswerNo});
        } else if (small) {
            asked = saveAnswered(save, {platform::AnswerNo});
        } else {
            asked = saveAsUser(save, {platform::AnswerNo});
        }
        QVERIFY(asked);
        QCOMPARE(asked->size(), 4);
        QCOMPARE(asked->mid(0, 3), (QStringList{"0", "20", "Error!"}));
        QCOMPARE(
            asked->at(3),
            QStringLiteral("File error attempting to save ") + target +
                QStringLiteral(" file! No partly written file was left in its place. Do you wish to now "
                               "attempt to save another copy of the file to your Desktop? If this save is "
                               "succesful, you can later move that copy to where you wanted the file. For "
                               "help with this you can contact ") +
                FileSystem::SupportEmail + QStringLiteral(".\n\nFurther info: ") + reason);
        QCOMPARE(testenv::ReadFile(target), QByteArray("old"));
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeOne(QStringLiteral("filler"));
        QCOMPARE(left, QStringList{"all.moa"});
    }

    void exchangeWriters() {
        const QString target = mRoot->path() + QStringLiteral("/export.moa");
        Module1::tmpSubjectList = {richClient()};
        QVERIFY(FileSystem::ExportSubjectDAT(target));
        QStringList values = readAllValues(testenv::ReadFile(target));
        QCOMPARE(values.mid(0, 3), (QStringList{"2", "1", "1"}));
        // Health data: readable by its owner alone, like the data file.
        QCOMPARE(QFileInfo(target).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(values.at(3), QStringLiteral("Zoë"));
        QCOMPARE(values.size(), 3 + 65);
        // It reads back through the reader the import uses.
        const auto read = FileReader::Read(testenv::ReadFile(target), FileReader::Format::ExchangeFile);
        QCOMPARE(read.kind, std::optional<qint64>(FileReader::Clients));
        QCOMPARE(read.clients.size(), 1u);
        QCOMPARE(read.clients[0]->CheckMatch(*Module1::tmpSubjectList[0]), 3);

        Module1::tmpTestList = Module1::tmpSubjectList[0]->Tests;
        QVERIFY(FileSystem::ExportTestDAT(target)); // replaces the first file
        values = readAllValues(testenv::ReadFile(target));
        QCOMPARE(values.size(), 3 + 30);
        QCOMPARE(values.mid(0, 4), (QStringList{"2", "2", "2", "2.5"}));

        Module1::tmpTestList.clear();
        QVERIFY(FileSystem::ExportTestDAT(target));
        QCOMPARE(readAllValues(testenv::ReadFile(target)), (QStringList{"2", "2", "0"}));
    }

    void exchangeWriterFailure() {
        const QString target = mRoot->path() + QStringLiteral("/missing/folder/clients.moa");
        Module1::tmpSubjectList = {richClient()};
        testenv::MessageBoxRecorder boxes;
        QVERIFY(!FileSystem::ExportSubjectDAT(target));
        QCOMPARE(boxes.calls().size(), 1);
        const auto& call = boxes.calls().first();
        QVERIFY(call.text.startsWith(
            QStringLiteral("File error attempting to save to 'clients.moa'! You may not have enough space on "
                           "the target drive, "
                           "or may not have write privileges. Aborting save.\n\nFurther info: ")));
        QCOMPARE(call.style, 16);
        QVERIFY(call.title.startsWith(QStringLiteral("Error! ")));
        QVERIFY(call.title.size() > 7);
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(Module1::tmpNumSubjects(), 1);
    }

    void firstGenerationFile() {
        QStringList values = QStringList{"1.4"} +
                             QStringList{"False", "True", "False", "False", "True", "False"} +
                             QStringList{"1"} + currentClient("Zoë", "Œuvre–Ÿ", "2021-3-5-14-7-9");
        const QByteArray old = oldValuesFile(values);
        QVERIFY(testenv::WriteFile(oldFile(), old));
        testenv::MessageBoxRecorder boxes;
        QCOMPARE(load(boxes), QString());
        QCOMPARE(flagText(currentFlags()), QStringLiteral("FTFFTF"));
        QCOMPARE(Module1::Subjects[0]->LName, QStringLiteral("Œuvre–Ÿ"));
        QCOMPARE(*Module1::Subjects[0]->Tests[0]->TDate, QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9)));
        QVERIFY(!QFileInfo::exists(dataFile())); // nothing is written until the next save

        QVERIFY(FileSystem::SaveDAT());
        QCOMPARE(testenv::ReadFile(oldFile()), old);
        Module1::ResetState();
        QCOMPARE(load(boxes), QString()); // the current data file now, with the same letters
        QCOMPARE(Module1::Subjects[0]->LName, QStringLiteral("Œuvre–Ÿ"));
    }

    void firstGenerationVersions_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("flags");
        const QString oldDate = QStringLiteral("3/5/2021 2:07:09 PM");
        QTest::newRow("1.31") << (QStringList{"1.31"} + QStringList(6, "False") + QStringList{"1"} +
                                  currentClient("A", "Lee", oldDate))
                              << "FFFFFF";
        QTest::newRow("1.3") << (QStringList{"1.3"} + QStringList(5, "True") + QStringList{"1"} +
                                 currentClient("A", "Lee", oldDate))
                             << "TTTTTF";
        QTest::newRow("1.2") << (QStringList{"1.2", "True", "1"} + currentClient("A", "Lee", oldDate))
                             << "TFTTFF";
        QTest::newRow("1.1") << (QStringList{"1.1", "True", "1"} + client1_1("A", "Lee", "5", oldDate))
                             << "TFTTFF";
        QTest::newRow("1.0") << (QStringList{"1.0", "1"} + client1_0("Lee", "5", oldDate)) << "FFTTFF";
    }
    void firstGenerationVersions() {
        QFETCH(QStringList, values);
        QFETCH(QString, flags);
        // The same values read as a current file and as a first-generation file give the same records.
        const auto current = FileReader::Read(valuesFile(values), FileReader::Format::DataFile);
        const auto old = FileReader::Read(oldValuesFile(values), FileReader::Format::OldDataFile);
        QVERIFY(current.ok());
        QVERIFY(old.ok());
        Module1::SortSubjectsByLastName = false;
        old.preferences.Apply();
        QCOMPARE(flagText(currentFlags()), flags);
        QCOMPARE(old.clients.size(), 1u);
        QCOMPARE(old.clients[0]->CheckMatch(*current.clients.at(0)), 3);
        QCOMPARE(*old.clients[0]->Tests[0]->TDate, QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9)));
    }

    void damagedFirstGenerationFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty")
            << QByteArray()
            << "Passed end of file reading data from SaveData.dat! Your data file seems to be "
               "corrupt. Please report this error.";
        QTest::newRow("no terminator")
            << oldValuesFile({"1.4"}).chopped(1) << "Passed end of file reading data from SaveData.dat!";
        QTest::newRow("version 2.0")
            << oldValuesFile({"2.0"})
            << "SaveData.dat file version of 2 does not match any known versions! Exiting.";
        QTest::newRow("bad count") << oldValuesFile({"1.2", "True", "50"})
                                   << "File error attempting to load SaveData.dat file!";
    }
    void damagedFirstGenerationFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QVERIFY(testenv::WriteFile(oldFile(), bytes));
        testenv::MessageBoxRecorder boxes;
        QVERIFY(load(boxes).startsWith(message));
        QVERIFY(!Module1::Save_On_Exit);
        QVERIFY(!QFileInfo::exists(dataFile()));
        QCOMPARE(testenv::ReadFile(oldFile()), bytes);
    }

    // A first-generation file that cannot be written: Yes writes "SaveData.dat" to the Desktop in the same
    // layout, which loads as a file of version 1.4 with the same clients.
    void firstGenerationSaveFailure() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        auto client = richClient();
        client->LName = QStringLiteral("Lefèvre – Œuvre");
        client->Notes = QStringLiteral("line one\r\nline two – dash");
        for (const auto& test : client->Tests)
            test->Comments = QStringLiteral("Ça va");
        Module1::Subjects = {client};
        // As in unwritableDataFile: a file the user made read-only.
        QVERIFY(testenv::WriteFile(oldFile(), "old"));
        QVERIFY(QFile::setPermissions(oldFile(), kReadOnly));
        const auto asUser = saveAsUser([] { return FileSystemOld::SaveDATOld(); }, {platform::AnswerYes});
        QVERIFY(asUser);
        QCOMPARE(asUser->size(), 4);
        QCOMPARE(asUser->mid(0, 3), (QStringList{"1", "20", "Error!"}));
        QVERIFY(asUser->at(3).startsWith(
            QStringLiteral("File error attempting to save SaveData.dat file! The saved file may now be "
                           "corrupted. Do you wish to now attempt to save another copy of the file to your "
                           "Desktop?")));
        QCOMPARE(testenv::ReadFile(oldFile()), QByteArray("old"));

        const auto copy = FileReader::Read(testenv::ReadFile(desktop() + QStringLiteral("/SaveData.dat")),
                                           FileReader::Format::OldDataFile);
        QCOMPARE(copy.version, 1.4);
        QCOMPARE(copy.clients.size(), 1u);
        QCOMPARE(copy.clients[0]->CheckMatch(*client), 3);
    }

    // "SaveData.dat" gone by the time the first-generation load looks: a fresh one is written and read.
    void firstGenerationFileGone() {
        testenv::MessageBoxRecorder boxes;
        FileSystemOld::LoadDAT();
        ValueFile::OldReader reader(testenv::ReadFile(oldFile()));
        QStringList values;
        while (reader.Remaining() > 0)
            values << reader.Next();
        QCOMPARE(values, (QStringList{"1.4", "True", "False", "True", "True", "False", "False", "0"}));
        QCOMPARE(flagText(currentFlags()), QStringLiteral("TFTTFF"));
        QCOMPARE(Module1::NumSubjects(), 0);
        QVERIFY(boxes.calls().isEmpty());
    }

    // A first-generation file that is there but cannot be read is not taken for none, and one that does not
    // begin as a data file does is not read on: the start ends with its message and the first generation's
    // exit code, and writes nothing (no new data set).
    void firstGenerationFileOutOfReach_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("why");
        // "%file" and "%stick" stand for "SaveData.dat" and the folder of a disk that is not mounted.
        QTest::newRow("link to a missing file")
            << "link"
            << "'%file' (a link to '%stick/SaveData.dat') could not be opened." + reason(ENOENT);
        QTest::newRow("900 MiB of something else")
            << "foreign"
            << QStringLiteral("'%file' is not a data file of the program: it does not begin as one does.");
        QTest::newRow("folder that may not be searched") << "closed folder"
                                                         << "'%file' cannot be reached." + reason(EACCES);
    }
    void firstGenerationFileOutOfReach() {
        QFETCH(QString, setup);
        QFETCH(QString, why);
        why.replace(QStringLiteral("%file"), oldFile())
            .replace(QStringLiteral("%stick"), mRoot->path() + QStringLiteral("/stick"));
        const bool asUser = setup == "closed folder";
        if (asUser)
            VELANTRY_SKIP_WITHOUT_OTHER_USER();
        if (setup == "link") {
            QVERIFY(QFile::link(mRoot->path() + QStringLiteral("/stick/SaveData.dat"), oldFile()));
        } else if (setup == "foreign") {
            LargeFiles::make(oldFile(), QByteArray(), LargeFiles::Large);
        } else {
            QVERIFY(testenv::WriteFile(oldFile(), FileSystemOld::DataSetBytes()));
            QVERIFY(QFile::setPermissions(appDir(), {}));
        }
        checkStartEndsUnread([] { FileSystem::LoadDAT(); }, asUser, QStringLiteral("SaveData.dat"), 0, why);
    }
};

VELANTRY_TEST_MAIN(TestDataFile)
#include "tst_datafile.moc"
