#include "app/DataSet.h"
#include "platform/MessageBox.h"
#include "records/Module1.h"
#include "storage/FileReader.h"
#include "storage/FileSystem.h"
#include "support/Builders.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

using testenv::MakeClient;
using testenv::MakeTest;

namespace {

QDateTime at(int day) {
    return QDateTime(QDate(2024, 1, day), QTime(9, 0));
}

// "Bob Ray: 2" for a client with one test on day 2 (a test without a date is "-").
QStringList describe(const std::vector<std::shared_ptr<SubjectData>>& clients) {
    QStringList out;
    for (const auto& s : clients) {
        QString line = s->FullName() + QLatin1Char(':');
        for (const auto& t : s->Tests)
            line +=
                QLatin1Char(' ') + (t->TDate ? QString::number(t->TDate->date().day()) : QStringLiteral("-"));
        out.append(line);
    }
    return out;
}

const QByteArray kUntouched = "untouched";

SubjectData& client(std::size_t index) {
    return *Module1::Subjects.at(index);
}

// One operation on the data set of init(): what it leaves in memory, what it answers, and how often it
// writes the data file.
struct Case {
    const char* name;
    std::function<qint64()> run;
    qint64 answer;
    QStringList after;
    int writes;
};

const QStringList kStart{"Bob Ray: 2", "Cy Dee: 1 3"};

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"add client",
         [] { return DataSet::AddClient(MakeClient("Al", "Bo")); },
         0,
         {"Al Bo:", "Bob Ray: 2", "Cy Dee: 1 3"},
         1},
        {"add client without last name", [] { return DataSet::AddClient(MakeClient("Al", "")); }, -1, kStart,
         0},
        {"add no client", [] { return DataSet::AddClient(nullptr); }, -1, kStart, 0},
        {"replace client, moves by name",
         [] { return DataSet::ReplaceClient(0, MakeClient("Zed", "Yu", {MakeTest(at(5))})); },
         1,
         {"Cy Dee: 1 3", "Zed Yu: 5"},
         1},
        {"replace client by nothing (kept)", [] { return DataSet::ReplaceClient(1, nullptr); }, 1, kStart, 1},
        {"delete client",
         [] {
             DataSet::DeleteClient(0);
             return 0;
         },
         0,
         {"Cy Dee: 1 3"},
         1},
        {"add test, sorted in",
         [] { return DataSet::AddTest(client(1), MakeTest(at(2))); },
         1,
         {"Bob Ray: 2", "Cy Dee: 1 2 3"},
         1},
        {"add untouched new test (cancelled form)",
         [] { return DataSet::AddTest(client(1), std::make_shared<TestData>()); }, -1, kStart, 1},
        {"replace test, moves by date",
         [] { return DataSet::ReplaceTest(client(1), 0, MakeTest(at(4))); },
         1,
         {"Bob Ray: 2", "Cy Dee: 3 4"},
         1},
        {"replace test by nothing (kept)", [] { return DataSet::ReplaceTest(client(1), 1, nullptr); }, 1,
         kStart, 1},
        {"delete test",
         [] {
             DataSet::DeleteTest(client(1), 1);
             return 0;
         },
         0,
         {"Bob Ray: 2", "Cy Dee: 1"},
         1},
        // An import changes the set in its windows and is written once, when it is finished; the client
        // that stood at the position stays current.
        {"import new and merged clients",
         [] {
             DataSet::ImportClient(MakeClient("Al", "Bo", {MakeTest(at(9)), MakeTest(at(8))}));
             DataSet::ImportClient(MakeClient("Cy", "Dee", {MakeTest(at(7))}), 1);
             DataSet::ImportTests(client(0), {MakeTest(at(6))});
             return DataSet::FinishClientExchange(2);
         },
         0,
         {"Al Bo: 8 9", "Bob Ray: 6", "Cy Dee: 7"},
         1},
        {"finish without a client at the position",
         [] {
             DataSet::ImportClient(MakeClient("Al", "Bo", {MakeTest(at(9)), MakeTest(at(8))}));
             return DataSet::FinishClientExchange(-1);
         },
         0,
         {"Al Bo: 8 9", "Bob Ray: 2", "Cy Dee: 1 3"},
         1},
        {"remove exported clients",
         [] {
             DataSet::RemoveExported({Module1::Subjects[0]});
             return DataSet::FinishClientExchange(0);
         },
         0,
         {"Cy Dee: 1 3"},
         1},
        {"remove every client",
         [] {
             const auto everyone = Module1::Subjects;
             DataSet::RemoveExported(everyone);
             return DataSet::FinishClientExchange(0);
         },
         -1,
         {},
         1},
        {"remove exported tests",
         [] {
             DataSet::RemoveExported(client(1), {client(1).Tests[0]});
             DataSet::FinishTestExport(client(1));
             return 0;
         },
         0,
         {"Bob Ray: 2", "Cy Dee: 3"},
         1},
    };
    return all;
}

} // namespace

class TestDataSet : public QObject {
    Q_OBJECT

    QString mDataFile;

    static void start() {
        Module1::ResetState();
        Module1::Subjects = {MakeClient("Bob", "Ray", {MakeTest(at(2))}),
                             MakeClient("Cy", "Dee", {MakeTest(at(1)), MakeTest(at(3))})};
    }

private Q_SLOTS:
    void initTestCase() {
        FileSystem::GetAppDataItems();
        mDataFile = FileSystem::AppDataFile;
    }

    void init() {
        start();
        FileSystem::AppDataFile = mDataFile;
        FileSystem::WriteWholeFile(mDataFile, kUntouched);
    }

    // Each operation changes the set as it says, answers what the windows select by, and writes the data
    // file at most once, holding the set in memory in the order the lists show.
    void operations_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << static_cast<int>(i);
    }
    void operations() {
        QFETCH(int, index);
        const Case& c = cases()[static_cast<std::size_t>(index)];
        testenv::MessageBoxRecorder boxes;
        QCOMPARE(c.run(), c.answer);
        QCOMPARE(describe(Module1::Subjects), c.after);
        QCOMPARE(boxes.calls().size(), 0);
        const QByteArray bytes = testenv::ReadFile(mDataFile);
        if (c.writes == 0) {
            QCOMPARE(bytes, kUntouched);
        } else {
            const FileReader::Content onDisk = FileReader::Read(bytes, FileReader::Format::DataFile);
            QVERIFY(onDisk.ok());
            QCOMPARE(describe(onDisk.clients), c.after);
        }

        // The same operation with a data file that cannot be written: every write is reported once, as
        // a failed save always is (with its offer of a Desktop copy, declined here), and the change
        // stands in memory.
        start();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile blocker(folder.filePath(QStringLiteral("not a folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FileSystem::AppDataFile = blocker.fileName() + QStringLiteral("/SaveData.moa");
        boxes.clear();
        for (int i = 0; i < c.writes; ++i)
            boxes.answer(platform::AnswerNo);
        QCOMPARE(c.run(), c.answer);
        QCOMPARE(describe(Module1::Subjects), c.after);
        QCOMPARE(boxes.calls().size(), c.writes);
        for (const platform::MessageBoxCall& call : boxes.calls())
            QCOMPARE(call.title, QStringLiteral("Error!"));
    }

    // While saving is refused (the data file could not be loaded), the operations change the set in
    // memory and write nothing, without a message.
    void refusedSave() {
        Module1::Save_On_Exit = false;
        testenv::MessageBoxRecorder boxes;
        QCOMPARE(DataSet::AddClient(MakeClient("Al", "Bo")), qint64(0));
        DataSet::DeleteTest(client(2), 0);
        QVERIFY(!DataSet::Save());
        QCOMPARE(describe(Module1::Subjects), (QStringList{"Al Bo:", "Bob Ray: 2", "Cy Dee: 3"}));
        QCOMPARE(testenv::ReadFile(mDataFile), kUntouched);
        QCOMPARE(boxes.calls().size(), 0);
    }

    // The records themselves are stored and removed, never copies: the windows hand them over by
    // reference and find them again by identity.
    void recordsKeepTheirIdentity() {
        const auto added = MakeClient("Al", "Bo");
        QCOMPARE(Module1::Subjects.at(static_cast<std::size_t>(DataSet::AddClient(added))), added);
        const auto test = MakeTest(std::nullopt, 7.0f);
        const qint64 row = DataSet::AddTest(*added, test);
        QCOMPARE(row, qint64(0));
        QCOMPARE(added->Tests.at(0), test);
        // Two clients of one full name: removing the exported one leaves the other.
        const auto twin = MakeClient("Al", "Bo");
        DataSet::ImportClient(twin);
        DataSet::RemoveExported({added});
        QCOMPARE(Module1::NumSubjects(), qint64(3));
        QVERIFY(std::find(Module1::Subjects.begin(), Module1::Subjects.end(), twin) !=
                Module1::Subjects.end());
        QVERIFY(std::find(Module1::Subjects.begin(), Module1::Subjects.end(), added) ==
                Module1::Subjects.end());
    }
};

VELANTRY_TEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
