// The temporary home folder of a test program goes however the program ends. The test starts this
// program again as the test program to end (only its function `probe` runs, told how to end by an
// environment variable); that program prints its home folder, and the test watches the folder go.
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char EndingVariable[] = "VELANTRY_TEST_HOME_ENDING";

// The processes below `pid`, found as CTest finds those of a test it ends at its time limit: by their
// parent.
QList<pid_t> descendantsOf(pid_t pid) {
    QMultiHash<pid_t, pid_t> children;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t child = static_cast<pid_t>(name.toInt(&number));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(static_cast<pid_t>(fields[1].toInt()), child);
    }
    QList<pid_t> found;
    QList<pid_t> next{pid};
    while (!next.isEmpty()) {
        const QList<pid_t> below = children.values(next.takeFirst());
        found += below;
        next += below;
    }
    return found;
}

} // namespace

class TestHome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // However the test program ends, its home folder goes, with a read-only folder in it, a helper that
    // keeps writing into it (as a browser does into its profile, making its folders again) and a forked
    // child that outlives the program: at once when the program returns from main, within seconds when
    // it was ended otherwise.
    void homeGoesHoweverTheProgramEnds_data() {
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<bool>("returns");
        QTest::newRow("passes") << QByteArray("passes") << true;
        QTest::newRow("fails") << QByteArray("fails") << true;
        QTest::newRow("aborts") << QByteArray("aborts") << false;
        QTest::newRow("crashes") << QByteArray("crashes") << false;
        QTest::newRow("function time limit") << QByteArray("times out") << false;
        QTest::newRow("SIGTERM") << QByteArray("terminated") << false;
        QTest::newRow("SIGKILL to it and its children") << QByteArray("killed") << false;
    }
    void homeGoesHoweverTheProgramEnds() {
        QFETCH(QByteArray, ending);
        QFETCH(bool, returns);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(EndingVariable), QString::fromLatin1(ending));
        environment.insert(QStringLiteral("QTEST_FUNCTION_TIMEOUT"),
                           ending == "times out" ? QStringLiteral("2000") : QStringLiteral("60000"));
        environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("probe")});
        QVERIFY(program.waitForStarted());
        const auto endProgram = qScopeGuard([&] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });

        static const QRegularExpression homeLine(QStringLiteral("^home (.+)$"),
                                                 QRegularExpression::MultilineOption);
        QByteArray output;
        QString home;
        while (home.isEmpty() && program.waitForReadyRead(30000)) {
            output += program.readAllStandardOutput();
            home = homeLine.match(QString::fromLocal8Bit(output)).captured(1);
        }
        QVERIFY2(!home.isEmpty(), (output + program.readAllStandardError()).constData());
        static const QRegularExpression forkedLine(QStringLiteral("^forked (\\d+)$"),
                                                   QRegularExpression::MultilineOption);
        const auto forked =
            static_cast<pid_t>(forkedLine.match(QString::fromLocal8Bit(output)).captured(1).toInt());
        QVERIFY(forked > 0);
        const auto endForked = qScopeGuard([forked] { ::kill(forked, SIGKILL); });
        QVERIFY(QFileInfo(home).isDir());

        if (ending == "terminated") {
            QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        } else if (ending == "killed") {
            const auto pid = static_cast<pid_t>(program.processId());
            const QList<pid_t> below = descendantsOf(pid);
            QVERIFY(!below.isEmpty()); // the helper
            QCOMPARE(::kill(pid, SIGKILL), 0);
            for (const pid_t child : below)
                ::kill(child, SIGKILL);
        }
        QVERIFY(program.waitForFinished(60000));

        if (returns) {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), ending == "fails" ? 1 : 0);
            QVERIFY2(!QFileInfo::exists(home), qPrintable(home));
        } else {
            // Polled here: QTRY_ waits three times as long before it reports a failure.
            QDeadlineTimer deadline(8000);
            while (QFileInfo::exists(home) && !deadline.hasExpired())
                QTest::qWait(50);
            QVERIFY2(!QFileInfo::exists(home), qPrintable(home));
        }
        // Nothing left running brings it back.
        QTest::qWait(300);
        QVERIFY2(!QFileInfo::exists(home), qPrintable(home));
    }

    // The test program that the test above ends; skips itself when run in any other way.
    void probe() {
        const QByteArray ending = qgetenv(EndingVariable);
        if (ending.isEmpty())
            QSKIP("Runs only as the program that homeGoesHoweverTheProgramEnds starts.");
        const QString home = testenv::HomeFolder();
        const QString closed = home + QStringLiteral("/home/closed");
        QVERIFY(QDir().mkpath(closed + QStringLiteral("/inner")));
        QFile file(closed + QStringLiteral("/inner/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(closed + QStringLiteral("/inner")).constData(), 0), 0);
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0500), 0);

        // Ends by itself after half a minute at the latest.
        mHelper.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("i=0; while [ $i -lt 600 ]; do "
                                                            "mkdir -p \"$TMPDIR/profile\" && "
                                                            "echo x >\"$TMPDIR/profile/state\"; "
                                                            "i=$((i + 1)); sleep 0.05; done")});
        QVERIFY(mHelper.waitForStarted());
        QTRY_VERIFY(QFileInfo::exists(home + QStringLiteral("/tmp/profile/state")));

        // A forked child, as tests make to run code as another user: ending through RemoveHome, it leaves
        // the folder to this process; outliving this process, it does not keep the folder.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t forked = ::fork();
        if (forked == 0) {
            testenv::RemoveHome();
            const char done = 'r';
            static_cast<void>(::write(ready[1], &done, 1));
            ::sleep(30);
            ::_exit(0);
        }
        QVERIFY(forked > 0);
        char done = 0;
        QCOMPARE(::read(ready[0], &done, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);
        QVERIFY(QFileInfo::exists(home + QStringLiteral("/tmp/profile/state")));

        std::printf("forked %d\nhome %s\n", int(forked), qPrintable(home));
        std::fflush(stdout);
        if (ending == "fails")
            QFAIL("It was asked to fail.");
        if (ending == "aborts")
            std::abort();
        if (ending == "crashes")
            std::raise(SIGSEGV);
        if (ending == "passes")
            return;
        // Until the function's time limit or a signal ends it.
        QTest::qWait(60000);
    }

private:
    QProcess mHelper;
};

VELANTRY_TEST_MAIN(TestHome)
#include "tst_test_home.moc"
