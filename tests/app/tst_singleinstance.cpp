#include "app/AppSession.h"
#include "app/DataSet.h"
#include "app/Velantry.h"
#include "app/frmSubManager.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "support/Builders.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Hooks.h"
#include "support/OtherUser.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The sanitizer build (address and undefined behaviour together).
#if defined(__SANITIZE_ADDRESS__)
#define VELANTRY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELANTRY_SANITIZED 1
#endif
#endif

namespace {
const QString kRefused = QStringLiteral(
    "MOLA Data Zivezovu Software is already running, you should switch to it to continue. Exiting.");

// Another copy of the program's start-up in its own process.
class OtherInstance {
public:
    explicit OtherInstance(const QStringList& arguments = {}) {
        mProcess.setProgram(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/velantry_instance_holder"));
        mProcess.setArguments(arguments);
        mProcess.setProcessChannelMode(QProcess::SeparateChannels);
    }
    ~OtherInstance() {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }
    // Starts it and returns its first report: "running" or "refused".
    QString start() {
        mProcess.start();
        if (!mProcess.waitForStarted(10000))
            return QStringLiteral("not started");
        while (!mProcess.canReadLine())
            if (!mProcess.waitForReadyRead(10000))
                return QStringLiteral("no answer");
        QString line;
        do {
            line = QString::fromUtf8(mProcess.readLine()).trimmed();
            mOutput.append(line);
        } while (line.startsWith(QStringLiteral("message:")) &&
                 (mProcess.canReadLine() || mProcess.waitForReadyRead(10000)));
        return line;
    }
    // Ends it as a crash would: no clean-up of its own.
    void kill() {
        mProcess.kill();
        mProcess.waitForFinished(10000);
    }
    // Ends it normally and returns everything it printed.
    QStringList quit() {
        mProcess.closeWriteChannel();
        mProcess.waitForFinished(10000);
        for (const QByteArray& line : mProcess.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                mOutput.append(QString::fromUtf8(line.trimmed()));
        return mOutput;
    }

private:
    QProcess mProcess;
    QStringList mOutput;
};

QString dataFolder() {
    return platform::Paths::Get(platform::Paths::Location::AppData) + QStringLiteral("/MOLA Data Zivezovu");
}
QString dataFilePath() {
    return dataFolder() + QStringLiteral("/SaveData.moa");
}
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    static void markDataFile() { FileSystem::WriteWholeFile(FileSystem::AppDataFile, "untouched"); }
    static bool rewritten() { return testenv::ReadFile(FileSystem::AppDataFile) != QByteArray("untouched"); }

private Q_SLOTS:
    void init() {
        Module1::ResetState();
        FileSystem::GetAppDataItems();
    }

    // A second copy shows the message and ends before any window exists, without reading or writing the
    // data file. The lock file an earlier version kept in the data folder plays no part and is left as
    // it is.
    void secondInstanceRefused_data() {
        QTest::addColumn<bool>("earlierLockFile");
        QTest::newRow("fresh data folder") << false;
        QTest::newRow("earlier version's lock file left behind") << true;
    }
    void secondInstanceRefused() {
        QFETCH(bool, earlierLockFile);
        const QString earlierLock = dataFolder() + QStringLiteral("/MOLA Data Zivezovu Software.lock");
        const QByteArray earlierLockBytes("4242\nVelantry\nelsewhere\n");
        if (earlierLockFile) {
            QVERIFY(testenv::WriteFile(earlierLock, earlierLockBytes));
            QFile lock(earlierLock);
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        }
        const auto removeEarlierLock = qScopeGuard([&] { QFile::remove(earlierLock); });
        OtherInstance first;
        QCOMPARE(first.start(), QStringLiteral("running"));
        FileSystem::WriteWholeFile(dataFilePath(), "stored data");

        testenv::MessageBoxRecorder boxes;
        app::AppSession second;
        bool loopRan = false;
        const int code = app::RunProgram(second, [&] {
            loopRan = true;
            return 0;
        });
        QCOMPARE(code, 0);
        QVERIFY(second.QuickClose);
        QVERIFY(!loopRan);
        QVERIFY(!frmSubManager::Existing());
        QCOMPARE(boxes.texts(), QStringList{kRefused});
        QCOMPARE(boxes.calls().constFirst().style, 0);
        QCOMPARE(boxes.calls().constFirst().title, QString());
        QCOMPARE(testenv::ReadFile(dataFilePath()), QByteArray("stored data"));
        QVERIFY(Module1::rand); // the run's generator exists in both cases

        // The first copy keeps running and keeps the guard.
        app::AppSession third;
        QVERIFY(!third.Event_Open());
        first.quit();
        if (earlierLockFile)
            QCOMPARE(testenv::ReadFile(earlierLock), earlierLockBytes);
        QFile::remove(dataFilePath());
    }

    // A copy that was killed leaves nothing behind, in the data folder or elsewhere: the next copy starts.
    void afterKill() {
        const QStringList before = namesIn(dataFolder());
        OtherInstance first;
        QCOMPARE(first.start(), QStringLiteral("running"));
        QCOMPARE(namesIn(dataFolder()), before);
        first.kill();
        QCOMPARE(namesIn(dataFolder()), before);
        testenv::MessageBoxRecorder boxes;
        app::AppSession next;
        QVERIFY(next.Event_Open());
        QVERIFY(next.HoldsGuard());
        QVERIFY(boxes.calls().isEmpty());
        next.Event_Close();
        QVERIFY(!next.HoldsGuard());
    }

    // Quitting gives the guard back at once, saves once, and a second call does nothing more. A program
    // this copy started (a browser showing one of its pages) that is still open does not keep the guard.
    void quitReleasesGuard() {
        app::AppSession session;
        QVERIFY(session.Event_Open());
        {
            OtherInstance other;
            QCOMPARE(other.start(), QStringLiteral("refused"));
            const QStringList output = other.quit();
            QCOMPARE(output,
                     (QStringList{QStringLiteral("message: ") + kRefused, QStringLiteral("refused")}));
        }
        QProcess browser;
        browser.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(browser.waitForStarted(10000));
        const auto endBrowser = qScopeGuard([&] {
            browser.kill();
            browser.waitForFinished(10000);
        });
        markDataFile();
        session.Event_Close();
        QVERIFY(rewritten());
        markDataFile();
        session.Event_Close();
        QVERIFY(!rewritten());
        OtherInstance after;
        QCOMPARE(after.start(), QStringLiteral("running"));
        after.quit();
    }

    // The guard needs no write: with the data folder on a full disk or a read-only file system, a second
    // copy is still refused, the folder gets no file, and a killed first copy does not block the next.
    // A real file system is mounted at the data folder where that is possible (as root); the file size
    // limit makes every write fail anywhere, for both copies.
    void refusedWithoutWrites_data() {
        QTest::addColumn<QString>("disk");
        QTest::newRow("full file system") << QStringLiteral("full");
        QTest::newRow("file size limit") << QStringLiteral("limit");
        QTest::newRow("read-only file system") << QStringLiteral("read-only");
    }
    void refusedWithoutWrites() {
        QFETCH(QString, disk);
        const QString folder = dataFolder();
        std::optional<testenv::SmallFileSystem> small;
        if (disk != QStringLiteral("limit")) {
            small.emplace(folder);
            if (!small->mounted())
                QSKIP("No small file system can be mounted here.");
        }
        QVERIFY(testenv::WriteFile(dataFilePath(), "stored data"));
        if (disk == QStringLiteral("full"))
            QVERIFY(small->Fill(QStringLiteral("filler")));
        if (disk == QStringLiteral("read-only"))
            QVERIFY(small->MakeReadOnly());
        const QStringList before = namesIn(folder);
        std::optional<testenv::FullDisk> limit;
        if (disk == QStringLiteral("limit")) {
            limit.emplace(0); // the first copy, started below, inherits it
            QVERIFY(limit->active());
        }

        OtherInstance first;
        QCOMPARE(first.start(), QStringLiteral("running"));
        testenv::MessageBoxRecorder boxes;
        {
            app::AppSession second;
            bool loopRan = false;
            app::RunProgram(second, [&] {
                loopRan = true;
                return 0;
            });
            QVERIFY(second.QuickClose);
            QVERIFY(!loopRan);
            QCOMPARE(boxes.texts(), QStringList{kRefused});
        }
        QCOMPARE(namesIn(folder), before);
        QCOMPARE(testenv::ReadFile(dataFilePath()), QByteArray("stored data"));

        first.kill();
        app::AppSession next;
        QVERIFY(next.Event_Open());
        QVERIFY(next.HoldsGuard());
        QCOMPARE(boxes.texts(), QStringList{kRefused});
        QCOMPARE(namesIn(folder), before);
    }

    // A copy that can take no guard at all (here it has run out of file descriptors) cannot tell whether
    // another copy runs: it says so and ends.
    void refusedWithoutAnyGuard() {
#ifdef VELANTRY_SANITIZED
        QSKIP("The sanitizers' run-time needs file descriptors of its own: without any it reports faults "
              "that are not there.");
#endif
        OtherInstance first;
        QCOMPARE(first.start(), QStringLiteral("running"));
        OtherInstance second({QStringLiteral("--no-free-descriptors")});
        QCOMPARE(second.start(), QStringLiteral("refused"));
        const QString reason = qt_error_string(EMFILE);
        QCOMPARE(second.quit(),
                 (QStringList{
                     QStringLiteral("message: MOLA Data Zivezovu Software could not make sure that no "
                                    "other copy of it is running, and two copies would overwrite "
                                    "each other's changes to your data. Exiting. The folder ") +
                         dataFolder() + QStringLiteral(" could not be locked: ") + reason +
                         QStringLiteral(". No other lock could be taken: ") + reason + QStringLiteral("."),
                     QStringLiteral("refused")}));
        first.quit();
    }

    // Where the folder cannot be opened or locked, the guard is a socket of the user's: a second guard
    // is refused while the first one's process lives, and not after it was killed.
    void fallbackWhereFolderCannotBeLocked() {
        const QString missing = testenv::HomeFolder() + QStringLiteral("/no folder here");
        // Tests that run at once on one machine each have a name of their own.
        const QString name = QStringLiteral("Velantry guard test %1").arg(QCoreApplication::applicationPid());
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            platform::SingleInstance guard(missing, name);
            const char answer = guard.TryAcquire() == platform::SingleInstance::Result::Acquired ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) == 1 && answer == 'y')
                ::pause(); // until killed
            ::_exit(0);
        }
        QVERIFY(holder > 0);
        bool reaped = false;
        const auto endHolder = qScopeGuard([&] {
            if (!reaped) {
                ::kill(holder, SIGKILL);
                ::waitpid(holder, nullptr, 0);
            }
        });
        char answer = 0;
        QCOMPARE(::read(ready[0], &answer, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);
        QCOMPARE(answer, 'y');

        platform::SingleInstance second(missing, name);
        QCOMPARE(second.TryAcquire(), platform::SingleInstance::Result::HeldByOther);
        QCOMPARE(::kill(holder, SIGKILL), 0);
        reaped = ::waitpid(holder, nullptr, 0) == holder;
        QVERIFY(reaped);
        QCOMPARE(second.TryAcquire(), platform::SingleInstance::Result::Acquired);
        QVERIFY(!QFileInfo::exists(missing));
    }

    // A data folder the user made read-only (0555) stays read-only through start-up, as a user who is not
    // root: it is closed to group and others (0500), no more. The first save after a change says that
    // the data file could not be written and offers the Desktop copy, and the data file keeps its bytes.
    // Before, start-up made the folder writable again and the save went through without a word.
    void readOnlyDataFolderStaysReadOnly() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        QTemporaryDir root;
        const QString appData = root.filePath(QStringLiteral("appdata"));
        const QString folder = appData + QStringLiteral("/MOLA Data Zivezovu");
        const QByteArray nativeFolder = QFile::encodeName(folder);
        platform::Paths::SetOverride(platform::Paths::Location::AppData, appData);
        platform::Paths::SetOverride(platform::Paths::Location::Desktop,
                                     root.filePath(QStringLiteral("desk")));
        const auto restore = qScopeGuard([&] {
            ::chmod(nativeFolder.constData(), 0700);
            platform::Paths::SetOverride(platform::Paths::Location::AppData, QString());
            platform::Paths::SetOverride(platform::Paths::Location::Desktop, QString());
        });
        FileSystem::GetAppDataItems();
        Module1::Subjects = {testenv::MakeClient(QStringLiteral("Ann"), QStringLiteral("Lee"))};
        QVERIFY(FileSystem::SaveDAT());
        const QByteArray stored = testenv::ReadFile(FileSystem::AppDataFile);
        QCOMPARE(::chmod(nativeFolder.constData(), 0555), 0);
        Module1::ResetState();

        const auto asUser = testenv::RunAsUser(root.path(), [&] {
            testenv::MessageBoxRecorder boxes;
            boxes.answer(platform::AnswerNo);
            app::AppSession session;
            QStringList report{QString::number(session.Event_Open())};
            struct stat info {};
            ::stat(nativeFolder.constData(), &info);
            report << QString::number(info.st_mode & 07777, 8);
            FileSystem::GetAppDataItems();
            FileSystem::LoadDAT();
            report << QString::number(Module1::NumSubjects());
            DataSet::AddClient(testenv::MakeClient(QStringLiteral("Bob"), QStringLiteral("Ray")));
            for (const auto& call : boxes.calls())
                report << QString::number(call.style) << call.title << call.text;
            return report;
        });
        QVERIFY(asUser);
        QCOMPARE(asUser->size(), 6);
        QCOMPARE(asUser->mid(0, 5), (QStringList{"1", "500", "1", "20", "Error!"})); // closed to others only
        QVERIFY2(asUser->at(5).startsWith(QStringLiteral(
                     "File error attempting to save SaveData.moa file! The saved file may now be corrupted. "
                     "Do you wish to now attempt to save another copy of the file to your Desktop?")),
                 qPrintable(asUser->at(5)));
        struct stat info {};
        QCOMPARE(::stat(nativeFolder.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0500));
        QCOMPARE(testenv::ReadFile(FileSystem::AppDataFile), stored);
    }

    // A load failure cleared Save_On_Exit: quitting leaves the data file alone.
    void noSaveAfterFailedLoad() {
        app::AppSession session;
        QVERIFY(session.Event_Open());
        Module1::Save_On_Exit = false;
        markDataFile();
        session.Event_Close();
        QVERIFY(!rewritten());
    }
};

VELANTRY_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
