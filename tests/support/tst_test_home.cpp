// The temporary home folder of a test program goes however the program ends, and the program ends no
// process but its own. The tests start this program again as the test program to end (only its function
// `probe` runs, told how to end by an environment variable); that program prints its home folder, and
// the test watches the folder go. A test on X11 (tst_own_display), run as CTest runs it, leaves nothing
// in the system's temporary folder.
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char EndingVariable[] = "VELANTRY_TEST_HOME_ENDING";
// Read by tst_own_display: it waits with its window shown until it is ended.
constexpr char WaitVariable[] = "VELANTRY_TEST_WAIT_TO_BE_ENDED";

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

// Ends `pid` and the processes below it, as CTest ends a test at its time limit.
void killTree(pid_t pid) {
    const QList<pid_t> below = descendantsOf(pid);
    ::kill(pid, SIGKILL);
    for (const pid_t child : below)
        ::kill(child, SIGKILL);
}

// Reads the program's output until a line matches `line`; its first capture, or an empty string.
QString awaitLine(QProcess& program, QByteArray& output, const QRegularExpression& line) {
    QString found;
    for (;;) {
        found = line.match(QString::fromLocal8Bit(output)).captured(1);
        if (!found.isEmpty() || !program.waitForReadyRead(30000))
            return found;
        output += program.readAllStandardOutput();
    }
}

// Starts this program again as the test program to end, ending as `ending` says, and reads its home
// folder from it.
QString startProbe(QProcess& program, const QByteArray& ending, QProcessEnvironment environment,
                   QByteArray& output) {
    environment.insert(QString::fromLatin1(EndingVariable), QString::fromLatin1(ending));
    environment.insert(QStringLiteral("QTEST_FUNCTION_TIMEOUT"),
                       ending == "times out" ? QStringLiteral("2000") : QStringLiteral("60000"));
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("probe")});
    if (!program.waitForStarted())
        return QString();
    static const QRegularExpression homeLine(QStringLiteral("^home (.+)$"),
                                             QRegularExpression::MultilineOption);
    return awaitLine(program, output, homeLine);
}

void endProgram(QProcess& program) {
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

// What is left of a test's home folder: the paths in it, and the processes that belong to its run (by
// their mark) or work in it, with their parent and command line.
QString whatIsLeft(const QString& home) {
    QStringList left;
    QDirIterator paths(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (paths.hasNext() && left.size() < 30)
        left << paths.next();
    const QByteArray mark = "VELANTRY_TEST_RUN=" + QFile::encodeName(home);
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        name.toInt(&number);
        if (!number)
            continue;
        const auto read = [&name](const char* what) {
            QFile file(QStringLiteral("/proc/%1/%2").arg(name, QLatin1String(what)));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QString folder = QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(name));
        const QByteArray command = read("cmdline").replace('\0', ' ');
        if (!read("environ").split('\0').contains(mark) && !(folder + u'/').startsWith(home + u'/') &&
            !command.contains(QFile::encodeName(home)))
            continue;
        const QByteArray stat = read("stat");
        left << QStringLiteral("process %1 (parent %2, state %3): %4")
                    .arg(name, QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 4).split(' ').value(0)),
                         QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2, 1)),
                         QString::fromLocal8Bit(command));
    }
    return QStringLiteral("left of %1:\n").arg(home) + left.join(u'\n');
}

// Whether the folder is gone within the time the watcher may take (it tries for WatcherPatience, then
// once more) and a margin for a busy machine. Polled here: QTRY_ waits three times as long before it
// reports a failure.
bool goesInTime(const QString& path) {
    QDeadlineTimer deadline(testenv::WatcherPatience + std::chrono::seconds(20));
    while (QFileInfo::exists(path) && !deadline.hasExpired())
        QTest::qWait(50);
    return !QFileInfo::exists(path);
}

} // namespace

class TestHome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // However the test program ends, its home folder goes, with a read-only folder in it, helpers that
    // keep writing into it (as a browser does into its profile, making its folders again), one of them
    // detached from the program as a browser may detach itself, one (when the program returns) started
    // with an environment of its own by a parent that ended at once, and a forked child that outlives the
    // program: at once when the program returns from main, within seconds when it was ended otherwise.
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
        QProcess program;
        const auto end = qScopeGuard([&] { endProgram(program); });
        QByteArray output;
        const QString home = startProbe(program, ending, QProcessEnvironment::systemEnvironment(), output);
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
            QVERIFY(!descendantsOf(pid).isEmpty()); // the helper
            killTree(pid);
        }
        QVERIFY(program.waitForFinished(60000));

        if (returns) {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), ending == "fails" ? 1 : 0);
            QVERIFY2(!QFileInfo::exists(home), qPrintable(whatIsLeft(home)));
        } else {
            QVERIFY2(goesInTime(home), qPrintable(whatIsLeft(home)));
        }
        // Nothing left running brings it back.
        QTest::qWait(300);
        QVERIFY2(!QFileInfo::exists(home), qPrintable(whatIsLeft(home)));
    }

    // A home folder that the test program could not remove as it ended (here the folder that holds it is
    // read-only until the program has ended) goes once it can: its watcher outlives the program's own
    // clean-up.
    void aHomeTheProgramCouldNotRemoveGoesAfterIt() {
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), parent.path());
        QProcess program;
        const auto end = qScopeGuard([&] { endProgram(program); });
        QByteArray output;
        const QString home = startProbe(program, "waits", environment, output);
        QVERIFY2(!home.isEmpty(), (output + program.readAllStandardError()).constData());
        QCOMPARE(QFileInfo(home).absolutePath(), parent.path());

        // Root's permissions are not checked: a read-only mount of the folder stops root too.
        const QByteArray path = QFile::encodeName(parent.path());
        const bool root = ::geteuid() == 0;
        if (root) {
            QCOMPARE(::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr), 0);
            QCOMPARE(::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
                     0);
        } else {
            QCOMPARE(::chmod(path.constData(), 0555), 0);
        }
        bool opened = false;
        const auto open = [&] {
            if (!opened)
                opened = root ? ::umount2(path.constData(), MNT_DETACH) == 0
                              : ::chmod(path.constData(), 0700) == 0;
        };
        const auto openOnFailure = qScopeGuard(open);

        program.write("end\n");
        QVERIFY(program.waitForFinished(60000));
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(errors.contains("could not remove the temporary home folder"), errors.constData());
        QVERIFY(QFileInfo::exists(home));

        open();
        QVERIFY(opened);
        QVERIFY2(goesInTime(home), qPrintable(whatIsLeft(home)));
    }

    // A program that the test program did not start is not ended with it, though it runs in the test's
    // home folder (as a shell of the user's that went there, and anything started from it) and its
    // environment names the folder: neither when the test program returns from main nor when it was
    // killed. Its home folder goes all the same.
    void programsStartedElsewhereAreLeftAlone_data() {
        QTest::addColumn<QByteArray>("ending");
        QTest::newRow("passes") << QByteArray("waits");
        QTest::newRow("SIGKILL to it and its children") << QByteArray("killed");
    }
    void programsStartedElsewhereAreLeftAlone() {
        QFETCH(QByteArray, ending);
        QProcess program;
        const auto end = qScopeGuard([&] { endProgram(program); });
        QByteArray output;
        const QString home = startProbe(program, ending, QProcessEnvironment::systemEnvironment(), output);
        QVERIFY2(!home.isEmpty(), (output + program.readAllStandardError()).constData());

        const QString inside = home + QStringLiteral("/home");
        QProcessEnvironment shell = QProcessEnvironment::systemEnvironment();
        shell.insert(QStringLiteral("PWD"), inside);
        shell.insert(QStringLiteral("HOME"), inside);
        shell.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        QProcess other;
        other.setProcessEnvironment(shell);
        other.setWorkingDirectory(inside);
        other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(other.waitForStarted());
        const auto endOther = qScopeGuard([&] { endProgram(other); });

        if (ending == "killed")
            killTree(static_cast<pid_t>(program.processId()));
        else
            program.write("end\n");
        QVERIFY(program.waitForFinished(60000));
        QVERIFY2(goesInTime(home), qPrintable(whatIsLeft(home)));
        QVERIFY(!other.waitForFinished(500));
        QCOMPARE(other.state(), QProcess::Running);
        // Nothing of the test's left running brought it back meanwhile.
        QVERIFY2(!QFileInfo::exists(home), qPrintable(whatIsLeft(home)));
    }

    // A test on X11, run as CTest runs it, leaves nothing in the system's temporary folder, neither
    // when it runs to its end nor when it is ended at its time limit: no file of its X server, no
    // socket of a session bus (Qt would have libdbus start one where dbus-launch is installed, as
    // scripts/setup.sh installs it), and its home folder goes. The run is given a temporary folder of
    // its own, which is empty at its start, so that what other programs do in theirs does not count.
    void anX11TestLeavesNothingInTheTemporaryFolder_data() {
        QTest::addColumn<bool>("killed");
        QTest::newRow("runs to its end") << false;
        QTest::newRow("ended at its time limit") << true;
    }
    void anX11TestLeavesNothingInTheTemporaryFolder() {
        QFETCH(bool, killed);
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("unshare (util-linux) is not installed.");

        // The command, environment and folder that CTest runs the test with, read by CTest from a copy of
        // the list of this folder's tests: CTest writes its log beside the list, and the build's own is
        // the one of the CTest that runs this test.
        QTemporaryDir list;
        QVERIFY(list.isValid());
        QVERIFY(QFile::copy(QStringLiteral(VELANTRY_TESTS_DIR "/CTestTestfile.cmake"),
                            list.filePath(QStringLiteral("CTestTestfile.cmake"))));
        QProcess ctest;
        ctest.start(QStringLiteral(VELANTRY_CTEST_COMMAND),
                    {QStringLiteral("--test-dir"), list.path(), QStringLiteral("--show-only=json-v1"),
                     QStringLiteral("-R"), QStringLiteral("^tst_own_display$")});
        QVERIFY(ctest.waitForFinished(60000));
        const QJsonArray tests = QJsonDocument::fromJson(ctest.readAllStandardOutput())["tests"].toArray();
        QCOMPARE(tests.size(), 1);
        QStringList command;
        for (const QJsonValue word : tests[0]["command"].toArray())
            command << word.toString();
        // As on a machine with no desktop session, and the temporary folder the system's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"TMPDIR", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        QString folder;
        for (const QJsonValue property : tests[0]["properties"].toArray()) {
            if (property["name"] == QLatin1String("ENVIRONMENT")) {
                for (const QJsonValue variable : property["value"].toArray()) {
                    const QString text = variable.toString();
                    environment.insert(text.section(QLatin1Char('='), 0, 0),
                                       text.section(QLatin1Char('='), 1));
                }
            } else if (property["name"] == QLatin1String("WORKING_DIRECTORY")) {
                folder = property["value"].toString();
            }
        }
        if (killed)
            environment.insert(QString::fromLatin1(WaitVariable), QStringLiteral("1"));

        // A temporary folder of its own: a new, empty file system on /tmp, seen only by the run. A build
        // that lies in the system's temporary folder stays where it is for the run: the folder of /tmp
        // that holds it is shown in the new one, and taken away again before the new one is looked at.
        static const QString script = QStringLiteral(
            "exec 3</tmp\n"
            "mount -t tmpfs -o mode=1777 velantry-tmp /tmp || exit 97\n"
            "build=\n"
            "case \"$1\" in /tmp/?*/*)\n"
            "    build=${1#/tmp/}; build=${build%%/*}\n"
            "    mkdir \"/tmp/$build\" || exit 97\n"
            "    mount --no-canonicalize --bind \"/proc/self/fd/3/$build\" \"/tmp/$build\" || exit 97;;\n"
            "esac\n"
            "exec 3<&-\n"
            "\"$@\" &\n"
            "echo \"started $!\"\n"
            "wait $!\n"
            "echo \"ended $?\"\n"
            "if [ -n \"$build\" ]; then umount -l \"/tmp/$build\" && rmdir \"/tmp/$build\"; fi\n"
            "i=0\n"
            "while [ -n \"$(ls -A /tmp)\" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done\n"
            "echo left\n"
            "ls -A /tmp\n");
        QStringList arguments;
        if (::geteuid() != 0)
            arguments << QStringLiteral("--map-root-user");
        arguments << QStringLiteral("--mount") << QStringLiteral("--propagation") << QStringLiteral("private")
                  << QStringLiteral("/bin/sh") << QStringLiteral("-c") << script << QStringLiteral("sh")
                  << command;
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(folder);
        run.start(unshare, arguments);
        QVERIFY(run.waitForStarted());
        const auto end = qScopeGuard([&] { endProgram(run); });
        QByteArray output;
        static const QRegularExpression startedLine(QStringLiteral("^started (\\d+)$"),
                                                    QRegularExpression::MultilineOption);
        const auto started = static_cast<pid_t>(awaitLine(run, output, startedLine).toInt());
        if (started <= 0 && run.waitForFinished(10000) && run.exitCode() != 0)
            QSKIP(
                qPrintable(QStringLiteral("This test needs a temporary folder of its own for the run, which "
                                          "takes root or user namespaces: ") +
                           QString::fromLocal8Bit(output + run.readAll())));
        QVERIFY2(started > 0, output.constData());

        if (killed) {
            static const QRegularExpression readyLine(QStringLiteral("^(ready)$"),
                                                      QRegularExpression::MultilineOption);
            QVERIFY2(!awaitLine(run, output, readyLine).isEmpty(), output.constData());
            killTree(started);
        }
        QVERIFY(run.waitForFinished(60000));
        output += run.readAll();
        const qsizetype left = output.lastIndexOf("\nleft\n");
        QVERIFY2(left >= 0, output.constData());
        QVERIFY2(output.mid(left + 6).trimmed().isEmpty(), output.constData());
        if (!killed) {
            QVERIFY2(output.contains("\nended 0\n"), output.constData());
            QVERIFY2(output.contains("PASS   : TestOwnDisplay::aWindowIsShownOnTheTestsOwnServer()"),
                     output.constData());
        }
    }

    // The test program that the tests above end; skips itself when run in any other way.
    void probe() {
        const QByteArray ending = qgetenv(EndingVariable);
        if (ending.isEmpty())
            QSKIP("Runs only as the program that the tests above start.");
        const QString home = testenv::HomeFolder();
        const QString closed = home + QStringLiteral("/home/closed");
        QVERIFY(QDir().mkpath(closed + QStringLiteral("/inner")));
        QFile file(closed + QStringLiteral("/inner/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(closed + QStringLiteral("/inner")).constData(), 0), 0);
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0500), 0);

        // Each ends by itself after half a minute at the latest.
        const auto writingLoop = [](const QString& folder) {
            return QStringLiteral("i=0; while [ $i -lt 600 ]; do "
                                  "mkdir -p \"%1\" && echo x >\"%1/state\"; "
                                  "i=$((i + 1)); sleep 0.05; done")
                .arg(folder);
        };
        mHelper.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), writingLoop(QStringLiteral("$TMPDIR/profile"))});
        QVERIFY(mHelper.waitForStarted());
        QTRY_VERIFY(QFileInfo::exists(home + QStringLiteral("/tmp/profile/state")));
        // The same, detached as a browser may detach itself: its parent ends at once.
        QVERIFY(
            QProcess::startDetached(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), writingLoop(QStringLiteral("$TMPDIR/detached"))}));
        QTRY_VERIFY(QFileInfo::exists(home + QStringLiteral("/tmp/detached/state")));
        // The same, started with an environment of its own, which does not name the folder, by a shell
        // that ends at once: the loop runs on without its parent. Known as the test's while this process
        // runs. Only when it returns from main: once this process has gone, nothing tells such a program
        // from anyone else's.
        if (ending == "passes" || ending == "fails" || ending == "waits") {
            // Started by hand: no QProcess object ends it on its way out.
            const QStringList words{
                QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                QStringLiteral("(%1) &").arg(writingLoop(home + QStringLiteral("/tmp/own")))};
            std::vector<QByteArray> bytes;
            for (const QString& word : words)
                bytes.push_back(word.toLocal8Bit());
            std::vector<char*> arguments;
            for (QByteArray& word : bytes)
                arguments.push_back(word.data());
            arguments.push_back(nullptr);
            char path[] = "PATH=/usr/bin:/bin";
            char* environment[] = {path, nullptr};
            pid_t own = 0;
            QCOMPARE(::posix_spawn(&own, arguments[0], nullptr, nullptr, arguments.data(), environment), 0);
            QTRY_VERIFY(QFileInfo::exists(home + QStringLiteral("/tmp/own/state")));
        }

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
        if (ending == "waits") {
            // Until the test says "end" on the standard input.
            QFile input;
            QVERIFY(input.open(stdin, QIODevice::ReadOnly));
            QCOMPARE(input.readLine().trimmed(), QByteArray("end"));
            return;
        }
        // Until the function's time limit or a signal ends it.
        QTest::qWait(60000);
    }

private:
    QProcess mHelper;
};

VELANTRY_TEST_MAIN(TestHome)
#include "tst_test_home.moc"
