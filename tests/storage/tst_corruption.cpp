#include "StorageFixtures.h"
#include "fuzz/StorageReaders.h"
#include "platform/Paths.h"
#include "records/Errors.h"
#include "storage/FileSystem.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace fixtures;

// In the sanitizer build, an allocation far beyond anything these small files need ends the test with a
// report: a damaged count must never size anything.
#if defined(__SANITIZE_ADDRESS__)
#define VELANTRY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELANTRY_ASAN 1
#endif
#endif
#ifdef VELANTRY_ASAN
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=256:allocator_may_return_null=0";
}
#endif

namespace {
// A damaged copy of `bytes`: a few byte changes, terminators put in or taken out, cuts and repeats.
QByteArray mutate(const QByteArray& bytes, QRandomGenerator& random) {
    QByteArray result = bytes;
    const int edits = 1 + random.bounded(4);
    for (int e = 0; e < edits && !result.isEmpty(); ++e) {
        const auto at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(result.size())));
        switch (random.bounded(6)) {
        case 0:
            result[at] = static_cast<char>(random.bounded(256));
            break;
        case 1:
            result.insert(at, "\xC2\x96");
            break;
        case 2:
            result.remove(at, 1 + random.bounded(8));
            break;
        case 3:
            result.insert(at, result.mid(at, 1 + random.bounded(40)));
            break;
        case 4: // a digit where a count may stand
            result[at] = static_cast<char>('0' + random.bounded(10));
            break;
        default:
            result.insert(at, static_cast<char>(0x96));
            break;
        }
    }
    return result;
}
} // namespace

// Damaged files, cut at every point and mutated at random: every load either succeeds or ends in its
// message; none crashes, hangs or sizes anything by a damaged count. Meant for the sanitizer build.
class TestCorruption : public QObject {
    Q_OBJECT

    QTemporaryDir mRoot;
    QString mDataFile;
    QByteArray mDataBytes;
    QByteArray mExchangeBytes;

    // Loads the data file holding `bytes`: it loads, or ends the program with exactly one stop message.
    bool loadsOrReports(const QByteArray& bytes) {
        if (!testenv::WriteFile(mDataFile, bytes))
            return false;
        Module1::ResetState();
        testenv::MessageBoxRecorder boxes;
        try {
            FileSystem::LoadDAT();
            return boxes.calls().isEmpty() || boxes.calls().first().title != QStringLiteral("Error!");
        } catch (const velantry::ExitProgram&) {
            return !Module1::Save_On_Exit && !boxes.calls().isEmpty() && boxes.calls().last().style == 16;
        }
    }

private Q_SLOTS:
    void initTestCase() {
        platform::Paths::SetOverride(platform::Paths::Location::AppData, mRoot.path());
        platform::Paths::SetOverride(platform::Paths::Location::ApplicationDir, mRoot.path() + "/bin");
        FileSystem::GetAppDataItems();
        mDataFile = FileSystem::AppDataFile;
        Module1::Subjects = {richClient(), richClient()};
        Module1::Subjects[1]->QnA_List[0]->IsSet = false;
        QVERIFY(FileSystem::SaveDAT());
        mDataBytes = testenv::ReadFile(mDataFile);
        Module1::tmpSubjectList = Module1::Subjects;
        QVERIFY(FileSystem::ExportSubjectDAT(mRoot.path() + "/clients.moa"));
        mExchangeBytes = testenv::ReadFile(mRoot.path() + "/clients.moa");
        Module1::tmpSubjectList.clear();
    }

    void dataFileCutAnywhere() {
        QVERIFY(loadsOrReports(mDataBytes));
        QCOMPARE(Module1::NumSubjects(), 2);
        for (qsizetype cut = 0; cut < mDataBytes.size(); ++cut)
            QVERIFY2(loadsOrReports(mDataBytes.left(cut)), qPrintable(QString::number(cut)));
    }

    void dataFileMutated() {
        QRandomGenerator random(20261212);
        for (int i = 0; i < 3000; ++i)
            QVERIFY2(loadsOrReports(mutate(mDataBytes, random)), qPrintable(QString::number(i)));
    }

    // Every cut of an exchange file is a typed failure (never a client list cut short); damaged copies
    // read or fail, in every format.
    void exchangeFileCutAndMutated() {
        const auto whole = FileReader::Read(mExchangeBytes, FileReader::Format::ExchangeFile);
        QVERIFY(whole.ok());
        QCOMPARE(whole.clients.size(), 2u);
        for (qsizetype cut = 0; cut < mExchangeBytes.size(); ++cut) {
            const auto part = FileReader::Read(mExchangeBytes.left(cut), FileReader::Format::ExchangeFile);
            QVERIFY2(!part.ok() && part.clients.empty(), qPrintable(QString::number(cut)));
        }
        QRandomGenerator random(424242);
        for (int i = 0; i < 3000; ++i) {
            const QByteArray damaged = mutate(mExchangeBytes, random);
            QVERIFY2(storagereaders::readAll(damaged), damaged.toHex().constData());
        }
    }
};

VELANTRY_TEST_MAIN(TestCorruption)
#include "tst_corruption.moc"
