#include "app/AppSession.h"
#include "app/Velantry.h"
#include "app/frmSubManager.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

namespace {
const QString kRefused = QStringLiteral(
    "MOLA Data Zivezovu Software is already running, you should switch to it to continue. Exiting.");

// Another copy of the program's start-up in its own process.
class OtherInstance {
public:
    OtherInstance() {
        mProcess.setProgram(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/velantry_instance_holder"));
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

QString dataFilePath() {
    return platform::Paths::Get(platform::Paths::Location::AppData) +
           QStringLiteral("/MOLA Data Zivezovu/SaveData.moa");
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
    // data file, also when the first copy's lock is old.
    void secondInstanceRefused_data() {
        QTest::addColumn<int>("lockAgeMinutes");
        QTest::newRow("just started") << 0;
        QTest::newRow("running for an hour") << 60;
    }
    void secondInstanceRefused() {
        QFETCH(int, lockAgeMinutes);
        OtherInstance first;
        QCOMPARE(first.start(), QStringLiteral("running"));
        if (lockAgeMinutes > 0) {
            QFile lock(app::InstanceLockPath());
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60 * lockAgeMinutes),
                                     QFileDevice::FileModificationTime));
        }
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
        QFile::remove(dataFilePath());
    }

    // A copy that was killed leaves its lock behind; the next copy takes it over.
    void afterKill() {
        OtherInstance first;
        QCOMPARE(first.start(), QStringLiteral("running"));
        first.kill();
        QVERIFY(QFile::exists(app::InstanceLockPath()));
        testenv::MessageBoxRecorder boxes;
        app::AppSession next;
        QVERIFY(next.Event_Open());
        QVERIFY(next.HoldsGuard());
        QVERIFY(boxes.calls().isEmpty());
        next.Event_Close();
        QVERIFY(!next.HoldsGuard());
    }

    // Quitting gives the guard back at once, saves once, and a second call does nothing more.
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
