#include "exchange/ImportFile.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "storage/FileSystemOld.h"
#include "storage/RecordLayouts.h"
#include "storage/SpecialFiles.h"
#include "storage/StorageFixtures.h"
#include "support/Files.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <memory>

using namespace fixtures;

namespace {

const QString FileError = QStringLiteral(
    "16 Error! File error attempting to load file! The file may have been corrupted. Import aborted.");
const QString TestsOnly =
    QStringLiteral("48 Error Selected file contains only test data, no client data. You have no clients in "
                   "your current data to "
                   "import this to. You must add at least one client in order to import this test data.");
// The import's message for a file it did not read: `why`, then the system's reason if any.
QString notRead(const QString& why) {
    const qsizetype further = why.indexOf(QStringLiteral("\n\n"));
    return QStringLiteral("16 Error! File error attempting to load file! ") + why.left(further) +
           QStringLiteral(" Import aborted.") + (further < 0 ? QString() : why.mid(further));
}
QString versionRefused(const QString& version) {
    return QStringLiteral("16 Error! File version of ") + version +
           QStringLiteral(" does not match any known versions! Import aborted.");
}

QString dateText(const std::optional<QDateTime>& date) {
    return date ? date->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QStringLiteral("-");
}

// What the import makes of a file, as one line.
QString summary(const ImportFile::Result& r) {
    switch (r.step) {
    case ImportFile::Step::Nothing:
        return QStringLiteral("nothing");
    case ImportFile::Step::Message:
        return QStringLiteral("%1 %2 %3").arg(r.style).arg(r.title, r.text);
    case ImportFile::Step::Clients: {
        QStringList names;
        for (const auto& c : r.clients)
            names << QStringLiteral("%1 %2 (%3)").arg(c->FName, c->LName).arg(c->NumTests());
        return QStringLiteral("clients: ") + names.join(QStringLiteral(", "));
    }
    case ImportFile::Step::Tests: {
        QStringList dates;
        for (const auto& t : r.tests)
            dates << dateText(t->TDate);
        return QStringLiteral("tests: ") + dates.join(QStringLiteral(", "));
    }
    }
    return {};
}

std::shared_ptr<SubjectData> client(const QString& first, const QString& last, int tests) {
    auto s = std::make_shared<SubjectData>();
    s->FName = first;
    s->LName = last;
    for (int i = 0; i < tests; ++i) {
        auto t = std::make_shared<TestData>();
        t->UPH = 6.4f;
        t->TDate = QDateTime(QDate(2022, 4, 1 + i), QTime(10, 30, 15));
        s->Tests.push_back(t);
    }
    return s;
}

// Files written by the program's own writers from a small data set: Ann Lee with two tests, Bob Ray
// without.
QByteArray written(const std::function<void(const QString&)>& write) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/file");
    Module1::Subjects = {client("Ann", "Lee", 2), client("Bob", "Ray", 0)};
    Module1::tmpSubjectList = Module1::Subjects;
    Module1::tmpTestList = Module1::Subjects[0]->Tests;
    write(path);
    Module1::ResetState();
    return testenv::ReadFile(path);
}

// A first-generation clients file (".mol", version 1.4) by the first-generation value writer.
QByteArray oldClientsFile() {
    ValueFile::OldWriter writer;
    writer.Add(1.4);
    writer.Add(qint64(1));
    writer.Add(qint64(1));
    RecordLayouts::WriteSubject(writer, *client("Ann", "Lee", 2));
    return writer.Bytes();
}

// Worked out by hand: a first-generation clients file of version 1.4 with one client and one test. Every
// value is its Windows-1252 bytes in reverse order, each raised by 5, then the terminator 0x96. The names
// "Zoë™" and "Œuvre–€" are stored as 9E F0 74 5F and 85 9B 6A 77 7B 7A 91: bytes 0x80 to 0x9F, one of them
// (9B) the en dash that lands on the terminator's code once unscrambled. The religion is the single file
// byte FC ("ü"), which unscrambles to F7, "÷".
QByteArray handMadeOldFile() {
    const QByteArray T("\x96", 1);
    QByteArray bytes;
    const QList<QByteArray> values{
        "93"
        "6",
        "6",
        "6", // version 1.4, kind 1, one client
        "\x9E\xF0"
        "t_",
        "\x85\x9B"
        "jw{z"
        "\x91", // Zoë™, Œuvre–€
        "5",
        "5",
        "5",
        "\xFC",
        "5",
        "5",
        "5",
        "5",
        "", // gender .. religion (ü) .. BMI, notes
        "5",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "jxqfK", // marital .. phones, release form False
        "5",
        "6", // no answers, one test
        ":37",
        ";",
        "<",
        "5",
        "jxqfK",
        "6",
        "5",
        "5", // 2.5, 6, 7, 0, False, debris 1, 0, 0
        ">2<2962:2826757",
        "5",
        "",
        "5",
        "5",
        "5",
        "", // 2021-3-5-14-7-9, BMI, comment, BP, temp.
    };
    for (const QByteArray& v : values)
        bytes += v + T;
    return bytes;
}

} // namespace

// The import of a chosen file, by its name, version and kind, without a window.
class TestImportFile : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    std::unique_ptr<SpecialFiles> mFiles;
    std::unique_ptr<LargeFiles> mLarge;

    ImportFile::Result read(const QString& name, const QByteArray& bytes, bool haveClients) {
        const QString path = mDir.path() + QLatin1Char('/') + name;
        QFile::remove(path);
        if (!testenv::WriteFile(path, bytes))
            qFatal("cannot write the fixture");
        return ImportFile::Read(path, haveClients);
    }

private Q_SLOTS:
    void init() { Module1::ResetState(); }

    void read_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("haveClients");
        QTest::addColumn<QString>("outcome");

        const QByteArray clients = written([](const QString& p) { FileSystem::ExportSubjectDAT(p); });
        const QByteArray tests = written([](const QString& p) { FileSystem::ExportTestDAT(p); });
        const QByteArray allData = written([](const QString& p) { FileSystem::SaveDAT(p); });
        const QByteArray oldData = written([](const QString& p) { FileSystemOld::SaveDATOld(p); });
        const QString both = QStringLiteral("clients: Ann Lee (2), Bob Ray (0)");
        const QString twoTests = QStringLiteral("tests: 2022-04-01 10:30:15, 2022-04-02 10:30:15");

        // Written by the program.
        QTest::newRow("clients file") << "a.moa" << clients << true << both;
        QTest::newRow("tests file") << "a.moa" << tests << true << twoTests;
        QTest::newRow("tests file, no client stored") << "a.moa" << tests << false << TestsOnly;
        QTest::newRow("all-data file") << "a.moa" << allData << false << both;
        QTest::newRow("first-generation data file, any case") << "SaveData.DAT" << oldData << false << both;
        QTest::newRow("first-generation clients file")
            << "a.mol" << oldClientsFile() << false << QStringLiteral("clients: Ann Lee (2)");
        QTest::newRow("name not ending in mol or dat is current") << "a.xyz" << clients << true << both;

        // Older versions, value by value: flags skipped by version, the 1.1 layouts.
        const QStringList six{"True", "False", "True", "True", "False", "False"};
        const QStringList one = currentClient("Cy", "Do", "2021-3-5-14-7-9");
        const QString cy = QStringLiteral("clients: Cy Do (1)");
        QTest::newRow("all data 1.31: six flags")
            << "a.moa" << valuesFile(QStringList{"1.31", "0"} + six + QStringList{"1"} + one) << true << cy;
        QTest::newRow("all data 1.3: five flags")
            << "a.moa" << valuesFile(QStringList{"1.3", "0"} + six.mid(0, 5) + QStringList{"1"} + one) << true
            << cy;
        QTest::newRow("all data 1.2: one flag")
            << "a.moa" << valuesFile(QStringList{"1.2", "0", "True", "1"} + one) << true << cy;
        QTest::newRow("clients 1.1: old layout")
            << "a.moa"
            << valuesFile(QStringList{"1.1", "1", "1"} + client1_1("Cy", "Do", "5", "3/5/2021 2:07:09 PM"))
            << true << cy;
        QTest::newRow("tests 1.4") << "a.moa"
                                   << valuesFile(QStringList{"1.4", "2", "1"} + test15("2021-3-5-14-7-9"))
                                   << true << "tests: 2021-03-05 14:07:09";
        QTest::newRow("tests 1.1: old layout")
            << "a.moa" << valuesFile(QStringList{"1.1", "2", "1"} + test18old("3/5/2021 2:07:09 PM")) << true
            << "tests: 2021-03-05 14:07:09";
        QTest::newRow("hand-made first-generation file")
            << "a.mol" << handMadeOldFile() << false << QStringLiteral("clients: Zoë™ Œuvre–€ (1)");

        // Refused versions, with the version as the message shows it.
        QTest::newRow("current 1.0") << "a.moa" << valuesFile({"1.0", "1", "0"}) << true
                                     << versionRefused("1");
        QTest::newRow("current 2.1") << "a.moa" << valuesFile({"2.1", "1", "0"}) << true
                                     << versionRefused("2.1");
        QTest::newRow("first generation 2.0")
            << "a.mol" << oldValuesFile({"2.0", "1", "0"}) << true << versionRefused("2");
        QTest::newRow("first-generation data file 1.0")
            << "a.dat" << oldValuesFile({"1.0", "0"}) << true << versionRefused("1");

        // Kinds and damage.
        QTest::newRow("unknown kind: nothing")
            << "a.moa" << valuesFile({"2.0", "3", "0"}) << true << "nothing";
        QTest::newRow("count of 0") << "a.moa" << valuesFile({"2.0", "1", "0"}) << true << "clients: ";
        QTest::newRow("empty file") << "a.moa" << QByteArray() << true << FileError;
        QTest::newRow("cut inside a record")
            << "a.moa" << clients.left(clients.size() * 2 / 3) << true << FileError;
        QTest::newRow("first generation cut short")
            << "a.mol" << oldClientsFile().chopped(40) << true << FileError;
        QTest::newRow("count beyond the file")
            << "a.moa" << valuesFile({"2.0", "1", "99999999999"}) << true << FileError;
        QTest::newRow("negative count") << "a.moa" << valuesFile({"2.0", "2", "-1"}) << true << FileError;
        QTest::newRow("count that is no number")
            << "a.moa" << valuesFile({"2.0", "1", "lots"}) << true << FileError;
        QTest::newRow("tests file cut short, no client stored")
            << "a.moa" << tests.left(40) << false << TestsOnly;
    }
    void read() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, haveClients);
        QFETCH(QString, outcome);
        // The stored preferences are never those of an imported file.
        Module1::SortSubjectsByLastName = false;
        Module1::printChartExtraInfo = false;
        QCOMPARE(summary(read(name, bytes, haveClients)), outcome);
        QCOMPARE(Module1::SortSubjectsByLastName, false);
        QCOMPARE(Module1::printChartExtraInfo, false);
    }

    void handMadeFileValues() {
        const auto r = read(QStringLiteral("a.mol"), handMadeOldFile(), false);
        QCOMPARE(r.clients.size(), std::size_t(1));
        const SubjectData& c = *r.clients[0];
        QCOMPARE(c.Religion, QStringLiteral("÷"));
        QCOMPARE(c.ReleaseForm, false);
        const TestData& t = *c.Tests.at(0);
        QCOMPARE(t.Sugars, 2.5f);
        QCOMPARE(t.UPH, 6.0f);
        QCOMPARE(t.SPH, 7.0f);
        QCOMPARE(t.Debris, 1);
    }

    // A name that is no plain file is refused at once, before anything of it is read, in the program's
    // words; a file that cannot be opened gives the system's reason. Neither is called damaged. The
    // plain file "plain.moa" is a clients file: a name holding U+0000 must not import it.
    void namesThatAreNotRead_data() {
        if (!mFiles)
            mFiles = std::make_unique<SpecialFiles>(
                mDir.path(), written([](const QString& p) { FileSystem::ExportSubjectDAT(p); }));
        AddNotReadRows(*mFiles, true);
    }
    void namesThatAreNotRead() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        QVERIFY(ImportFile::Read(mFiles->plain, true).step == ImportFile::Step::Clients);
        PipeWatch watch(mFiles->pipe);
        QCOMPARE(summary(ImportFile::Read(path, true)), notRead(why));
        QVERIFY2(!watch.opened(), "the named pipe was opened");
    }

    // A file far larger than any exchange file is refused by its size, whatever it begins with, and one
    // that does not begin as the file its name ends in (".moa", ".mol", ".dat") does after its first bytes:
    // neither is read whole, so the memory stays small. One of a version the import does not take is
    // answered as a small one would be.
    void makeLargeFiles() {
        if (mLarge)
            return;
        mLarge = std::make_unique<LargeFiles>(
            mDir.path(), written([](const QString& p) { FileSystem::ExportSubjectDAT(p); }));
        LargeFiles::make(mDir.filePath(QStringLiteral("large-version-3.moa")), "8\xC2\x96",
                         LargeFiles::Large);
        LargeFiles::make(mDir.filePath(QStringLiteral("large-version-3.mol")), "8\x96", LargeFiles::Large);
        // A first-generation data file chosen for import: zeros, and version 1, which only the start reads.
        LargeFiles::make(mDir.filePath(QStringLiteral("large-video.dat")), QByteArray(), LargeFiles::Large);
        LargeFiles::make(mDir.filePath(QStringLiteral("large-version-1.dat")), "6\x96", LargeFiles::Large);
    }
    void largeFiles_data() {
        makeLargeFiles();
        AddLargeRows(*mLarge, QStringLiteral("an exchange file of the program"));
        QTest::newRow("900 MiB of version 3")
            << mDir.filePath(QStringLiteral("large-version-3.moa")) << QStringLiteral("version 3");
        QTest::newRow("900 MiB of version 3, first generation")
            << mDir.filePath(QStringLiteral("large-version-3.mol")) << QStringLiteral("version 3");
        const QString foreignDat = mDir.filePath(QStringLiteral("large-video.dat"));
        QTest::newRow("900 MiB of something else, first-generation data file")
            << foreignDat
            << "'" + foreignDat + "' is not a data file of the program: it does not begin as one does.";
        QTest::newRow("900 MiB of version 1, first-generation data file")
            << mDir.filePath(QStringLiteral("large-version-1.dat")) << QStringLiteral("version 1");
    }
    void largeFiles() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        const MemoryGrowth memory;
        const QString seen = summary(ImportFile::Read(path, true));
        QCOMPARE_LT(memory.peak(), qint64(16) << 20);
        QCOMPARE(seen,
                 why.startsWith(QStringLiteral("version ")) ? versionRefused(why.mid(8)) : notRead(why));
    }

    // A file that does not fit in the memory the system grants, and one whose records do not: the
    // import says so, in its words. Made to happen in a child whose memory is limited.
    void fileLargerThanTheMemory() {
        VELANTRY_SKIP_WITH_ADDRESS_SANITIZER();
        makeLargeFiles();
        // 5,000 clients with notes of 20,000 letters: about 100 MB in the file, twice that as texts in
        // memory. Made from one client's bytes, so that this process does not hold all their texts before.
        auto ann = client(QStringLiteral("Ann"), QStringLiteral("Lee"), 1);
        ann->Notes = QString(20'000, QLatin1Char('n'));
        const QByteArray one = FileSystem::ClientsFileBytes({ann});
        const QByteArray head = FileSystem::ClientsFileBytes({});
        // Version 2, a clients file, 5000 clients: each value reversed, raised by 5 and ended by C2 96.
        QByteArray bytes = "7\xC2\x96"
                           "6\xC2\x96"
                           "555:\xC2\x96";
        for (int i = 0; i < 5'000; ++i)
            bytes += one.mid(head.size());
        const QString records = mDir.filePath(QStringLiteral("many.moa"));
        QVERIFY(testenv::WriteFile(records, bytes));
        const qint64 size = bytes.size();
        bytes.clear();
        const std::optional<QStringList> seen = testenv::RunInChild([&] {
            // Room for the file's bytes (100 MB), not for its texts as well (200 MB more).
            if (!LimitMemoryTo(size + size / 4 + (qint64(16) << 20)))
                return QStringList{QStringLiteral("no limit")};
            return QStringList{summary(ImportFile::Read(mLarge->large, true)),
                               summary(ImportFile::Read(records, true))};
        });
        QVERIFY(seen);
        QCOMPARE(*seen,
                 (QStringList{
                     notRead("'" + mLarge->large + "' is too large to be read into the memory available."),
                     notRead(QStringLiteral("There is not enough memory to import the file."))}));
    }

    // A file its user may not read: the system's reason, not damage. Root reads it all the same, so as
    // root the import runs as another user.
    void fileTheUserMayNotRead() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/locked.moa");
        QVERIFY(testenv::WriteFile(path, written([](const QString& p) { FileSystem::ExportSubjectDAT(p); })));
        QVERIFY(QFile::setPermissions(path, {}));
        const auto seen = testenv::RunAsUser(
            dir.path(), [&] { return QStringList{summary(ImportFile::Read(path, true))}; });
        QVERIFY(seen);
        QCOMPARE(*seen, QStringList{notRead("'" + path + "' could not be opened." + SystemReason(EACCES))});
    }
};

VELANTRY_TEST_MAIN(TestImportFile)
#include "tst_importfile.moc"
