#include "TestEnvironment.h"

#include "Hooks.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testenv {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The watcher is this same program started again with this variable naming the home folder; it does
// its work before main() and never returns.
constexpr char WatcherVariable[] = "VELANTRY_HOME_WATCHER";
constexpr std::string_view HomePrefix = "velantry-test-";
// Marks the processes of a test run: the test process sets it to its home folder, so that every program
// it starts, and every program that these start, carries it. The watcher does not.
constexpr char RunVariable[] = "VELANTRY_TEST_RUN";
// Set by CTest for a test that runs on X11 (velantry_add_test's XVFB): the test starts a virtual X
// server of its own.
constexpr char VirtualDisplayVariable[] = "VELANTRY_TEST_XVFB";

// The folder and the process that made it, the only one that removes it itself.
struct Home {
    QString path;
    pid_t owner = 0;
};

// The test process's end of the connection to its watcher; -1 in forked children, which close it, and
// once the test process has removed the folder itself.
int watcherEnd = -1;

// The test's own X server, or 0. It outlives the home folder: the application still uses it then.
pid_t xServer = 0;

// Only plain system calls and the C++ library from here to the end of clearFolder: the watcher runs
// this code with no Qt set up.

std::string readWhole(const char* path) {
    std::string bytes;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool inFolder(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

// A process as /proc tells it: its parent, whether it still runs (a zombie is only waiting for its
// parent to note its end) and whether it is stopped.
struct ProcessState {
    pid_t parent = 0;
    bool running = false;
    bool stopped = false;
};

ProcessState processState(const char* pid) {
    ProcessState state;
    // "pid (name) state parent ...": the name may hold spaces and parentheses.
    const std::string stat = readWhole(("/proc/" + std::string(pid) + "/stat").c_str());
    const size_t name = stat.rfind(')');
    if (name == std::string::npos || name + 4 >= stat.size())
        return state;
    const char letter = stat[name + 2];
    state.running = letter != 'Z' && letter != 'X' && letter != 'x';
    state.stopped = letter == 'T' || letter == 't';
    state.parent = static_cast<pid_t>(std::strtol(stat.c_str() + name + 4, nullptr, 10));
    return state;
}

// Whether the environment (as /proc gives it) holds the entry `variable` ("NAME=value"), or with
// `anyValue` any entry of that name.
bool holdsVariable(const std::string& environment, std::string_view variable, bool anyValue = false) {
    for (size_t at = 0; at < environment.size();) {
        const std::string_view entry(environment.c_str() + at);
        if (anyValue ? entry.substr(0, variable.size()) == variable : entry == variable)
            return true;
        at += entry.size() + 1;
    }
    return false;
}

template <typename List, typename Item> bool holds(const List& list, const Item& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The processes of this test run that still run, found by what the test gave them, never by the paths
// in their environment: a shell that the user opened in the folder, or an editor started from there, is
// no process of the test's. They are the processes whose environment holds `mark` (the programs that
// the test started and the programs that these started, a browser that left its parent to run on its
// own included) and the processes below them (a program may be started with an environment of its
// own), and while the test process runs (`root`, 0 in the watcher), every process below it (a forked
// child keeps the environment that the test process was started with). The test process is a child
// subreaper, so a process whose parent ended while the test ran stays below it. `spared` and the
// processes below it are left out, and so is the watcher of any test's home folder, which ends by
// itself (a test that runs another test program holds that program's watcher below it).
std::vector<pid_t> processesOfTheRun(const std::string& mark, pid_t root, pid_t spared) {
    const pid_t self = ::getpid();
    std::vector<std::pair<pid_t, pid_t>> parents;
    std::vector<pid_t> marked;
    std::vector<pid_t> leftOut;
    const std::string watcher = std::string(WatcherVariable) + '=';
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return {};
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == self)
            continue;
        const ProcessState state = processState(entry->d_name);
        if (!state.running)
            continue;
        parents.emplace_back(static_cast<pid_t>(pid), state.parent);
        const std::string environment =
            readWhole(("/proc/" + std::string(entry->d_name) + "/environ").c_str());
        if (holdsVariable(environment, watcher, true))
            leftOut.push_back(static_cast<pid_t>(pid));
        else if (holdsVariable(environment, mark))
            marked.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(proc);

    // Adds the processes below those in `next` to `found`, none of `leftOut` and none twice.
    const auto addBelow = [&parents, &leftOut](std::vector<pid_t> next, std::vector<pid_t>& found) {
        while (!next.empty()) {
            const pid_t parent = next.back();
            next.pop_back();
            for (const auto& [pid, itsParent] : parents) {
                if (itsParent == parent && !holds(leftOut, pid) && !holds(found, pid)) {
                    found.push_back(pid);
                    next.push_back(pid);
                }
            }
        }
    };
    if (spared > 0) {
        std::vector<pid_t> belowSpared{spared};
        addBelow({spared}, belowSpared);
        leftOut.insert(leftOut.end(), belowSpared.begin(), belowSpared.end());
    }
    std::vector<pid_t> found;
    for (const pid_t pid : marked) {
        if (!holds(leftOut, pid) && !holds(found, pid))
            found.push_back(pid);
    }
    std::vector<pid_t> tops = found;
    if (root > 0)
        tops.push_back(root);
    addBelow(tops, found);
    return found;
}

// A process held by a descriptor of its own, so that a signal sent later never reaches another process
// that took its number after it ended. Without such descriptors (an old kernel) the number is used.
struct Held {
    pid_t pid = 0;
    int fd = -1;
};

bool signalProcess(const Held& process, int signal) {
    return process.fd >= 0 ? ::syscall(SYS_pidfd_send_signal, process.fd, signal, nullptr, 0) == 0
                           : ::kill(process.pid, signal) == 0;
}

// Waits a moment for the held processes to stop (or end): a stop takes effect when the process next
// runs, which on a busy machine may be a while.
void awaitStopped(const std::vector<Held>& held) {
    for (int look = 0; look < 50; ++look) {
        const bool all = std::all_of(held.begin(), held.end(), [](const Held& process) {
            const ProcessState state = processState(std::to_string(process.pid).c_str());
            return !state.running || state.stopped;
        });
        if (all)
            return;
        std::this_thread::sleep_for(2ms);
    }
}

// Ends every process of this test run that is still there (see processesOfTheRun): a browser, the
// program under test or a forked helper that the test left running would write into the folder while it
// goes. A list of the processes is out of date as soon as it is made: a process may start another one
// between the look and the signal. So each process found is first stopped, which keeps it from starting
// more and keeps those it started below it; the processes are looked up again until no new one appears,
// and then all of them are killed. That is repeated until two looks a moment apart find nothing. Returns
// the processes that this process may not signal (another user's), which it leaves alone.
std::vector<pid_t> endProcessesOfTheRun(const std::string& mark, pid_t root, pid_t spared) {
    std::vector<pid_t> refused;
    int quietLooks = 0;
    for (int round = 0; round < 50 && quietLooks < 2; ++round) {
        std::vector<Held> held;
        for (bool added = true; added && held.size() < 10000;) {
            added = false;
            for (const pid_t pid : processesOfTheRun(mark, root, spared)) {
                if (holds(refused, pid) ||
                    std::any_of(held.begin(), held.end(), [pid](const Held& h) { return h.pid == pid; }))
                    continue;
                Held process{pid, static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))};
                if (process.fd < 0 && errno == ESRCH)
                    continue; // ended meanwhile
                if (!signalProcess(process, SIGSTOP)) {
                    if (errno == EPERM)
                        refused.push_back(pid);
                    if (process.fd >= 0)
                        ::close(process.fd);
                    continue;
                }
                held.push_back(process);
                added = true;
            }
            if (added)
                awaitStopped(held);
        }
        for (const Held& process : held) {
            signalProcess(process, SIGKILL);
            if (process.fd >= 0)
                ::close(process.fd);
        }
        quietLooks = held.empty() ? quietLooks + 1 : 0;
        std::this_thread::sleep_for(held.empty() ? 50ms : 20ms);
    }
    return refused;
}

// Detaches the file systems mounted in the folder (a test that was ended while it had one mounted), so
// that their mount points can go. Needs root, as mounting them did.
void detachMountsIn(const std::string& folder) {
    const std::string table = readWhole("/proc/self/mountinfo");
    std::vector<std::string> points;
    for (size_t line = 0; line < table.size();) {
        size_t end = table.find('\n', line);
        if (end == std::string::npos)
            end = table.size();
        // The fifth field is the mount point, with space, tab, newline and backslash in octal escapes.
        size_t field = line;
        for (int skip = 0; skip < 4 && field < end; ++skip)
            field = std::min(table.find(' ', field), end) + 1;
        std::string point;
        for (size_t at = field; at < end && table[at] != ' '; ++at) {
            if (table[at] == '\\' && at + 3 < end) {
                point += static_cast<char>(std::strtol(table.substr(at + 1, 3).c_str(), nullptr, 8));
                at += 3;
            } else {
                point += table[at];
            }
        }
        if (inFolder(point, folder))
            points.push_back(point);
        line = end + 1;
    }
    // The deepest first.
    std::sort(points.begin(), points.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& point : points)
        ::umount2(point.c_str(), MNT_DETACH);
}

// Removes `name` in the folder `at` with everything in it; false when something stayed.
bool removeEntry(int at, const char* name) {
    struct stat info {};
    if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(at, name, 0) == 0 || errno == ENOENT;
    // A folder a test left read-only or closed is opened to its owner first (as root, whoever owns it),
    // or its content would stay.
    ::fchmodat(at, name, S_IRWXU, 0);
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return false;
    }
    bool all = true;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            all = removeEntry(::dirfd(folder), entry->d_name) && all;
    }
    ::closedir(folder);
    return (::unlinkat(at, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && all;
}

// Removes the home folder: ends what of the test run still runs (see processesOfTheRun), detaches what
// is mounted in the folder, and tries again while something keeps writing into it, for `patience` and
// then once more. The folder counts as gone only when it is, and no process of the run that could make it
// again is left (but those of another user, which this process cannot end). True when it is gone.
bool clearFolder(const std::string& folder, pid_t root, pid_t spared, Clock::duration patience) {
    const std::string mark = std::string(RunVariable) + '=' + folder;
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        const bool last = Clock::now() >= deadline;
        const std::vector<pid_t> refused = endProcessesOfTheRun(mark, root, spared);
        detachMountsIn(folder);
        if (removeEntry(AT_FDCWD, folder.c_str())) {
            const std::vector<pid_t> left = processesOfTheRun(mark, root, spared);
            if (std::all_of(left.begin(), left.end(),
                            [&refused](pid_t pid) { return holds(refused, pid); }) &&
                ::access(folder.c_str(), F_OK) != 0)
                return true;
        }
        if (last)
            return false;
        std::this_thread::sleep_for(100ms);
    }
}

// Only a folder this file makes: an absolute path whose last name starts with "velantry-test-".
bool isTestHome(std::string_view folder) {
    const size_t slash = folder.rfind('/');
    return !folder.empty() && folder.front() == '/' && folder.find("/../") == std::string_view::npos &&
           folder.substr(slash + 1, HomePrefix.size()) == HomePrefix;
}

// The watcher: waits on its standard input, the other end of which only the test process holds. A byte
// means that the test removed the folder itself; the end of input that the test process is gone,
// however it ended, and the watcher removes the folder. A read error leaves everything alone.
[[noreturn]] void runWatcher(const char* folder) {
    ::prctl(PR_SET_NAME, "velantry-home");
    char byte = 0;
    ssize_t n = 0;
    do {
        n = ::read(STDIN_FILENO, &byte, 1);
    } while (n < 0 && errno == EINTR);
    if (n == 0 && isTestHome(folder))
        clearFolder(folder, 0, 0, WatcherPatience);
    ::_exit(0);
}

[[maybe_unused]] const bool watcherChecked = [] {
    if (const char* folder = std::getenv(WatcherVariable))
        runWatcher(folder);
    return true;
}();

void closeWatcherEnd() {
    if (watcherEnd >= 0) {
        ::close(watcherEnd);
        watcherEnd = -1;
    }
}

// Starts the watcher that removes `folder` once this process has ended, however it ends: this program
// again, detached (its own session, its parent gone at once) so that ending the test's process tree, as
// CTest does at its time limit, does not reach it. The test process holds the only other end of its
// standard input: close-on-exec, so that the programs a test starts do not inherit it, and closed in
// forked children, which leave the folder to this process.
void startWatcher(const QByteArray& folder) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    // All that the watcher's start needs is made here: between fork and exec only calls that are safe
    // in a child of a process with threads.
    std::vector<std::string> variables;
    // Without the mark of a test run, this one's or the one of a test that started this program: ending
    // the processes of a run ends no watcher.
    const auto named = [](const char* variable, const char* name) {
        const size_t length = std::strlen(name);
        return std::strncmp(variable, name, length) == 0 && variable[length] == '=';
    };
    for (char** variable = environ; variable && *variable; ++variable) {
        if (!named(*variable, WatcherVariable) && !named(*variable, RunVariable))
            variables.emplace_back(*variable);
    }
    variables.push_back(std::string(WatcherVariable) + '=' + folder.toStdString());
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    char name[] = "velantry-home";
    char* arguments[] = {name, nullptr};
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    const int descriptors =
        files.rlim_cur == RLIM_INFINITY || files.rlim_cur > 65536 ? 65536 : int(files.rlim_cur);

    const pid_t middle = ::fork();
    if (middle == 0) {
        ::setsid();
        if (::fork() == 0) {
            const int input = ::fcntl(ends[0], F_DUPFD, 3);
            const int null = ::open("/dev/null", O_RDWR);
            if (input < 0 || null < 0)
                ::_exit(1);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::dup2(input, STDIN_FILENO);
            if (::close_range(3, ~0U, 0) != 0) {
                for (int fd = 3; fd < descriptors; ++fd)
                    ::close(fd);
            }
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execve("/proc/self/exe", arguments, environment.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(ends[0]);
    if (middle < 0) {
        ::close(ends[1]);
        return;
    }
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    watcherEnd = ends[1];
    ::pthread_atfork(nullptr, nullptr, closeWatcherEnd);
}

Home& home() {
    static Home* const made = [] {
        QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/" + HomePrefix.data() + "XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot create a temporary home folder\n");
            std::exit(2);
        }
        startWatcher(pattern);
        // Only now, so that the watcher, whose parent ended at once, is not kept below this process.
        // From here on a process whose parent ends while the test runs (a child forked by a helper that
        // was just ended, a browser that detaches itself) is handed to this process, not to init, and the
        // clean-up finds it below the test whatever its environment holds.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        qputenv(RunVariable, pattern);
        return new Home{QFile::decodeName(pattern), ::getpid()};
    }();
    return *made;
}

// An X authority file that admits the holders of a new random key to any display: the test's X server
// takes its keys from it, and the test finds it through XAUTHORITY.
bool writeXAuthority(const QString& path) {
    QByteArray key(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), key.size() / 4);
    QByteArray entry;
    const auto field = [&entry](const QByteArray& bytes) {
        entry.append(char(bytes.size() >> 8)).append(char(bytes.size() & 0xff)).append(bytes);
    };
    entry.append("\xff\xff", 2); // any address
    field(QByteArray());         // of any host
    field(QByteArray());         // any display number
    field(QByteArrayLiteral("MIT-MAGIC-COOKIE-1"));
    field(key);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(entry) == entry.size() && file.flush();
}

// Display numbers that the test's X server takes: far above those that desktops' servers (from :0) and
// `xvfb-run -a` (from :99) look for free ones, which go by lock files that this server does not write.
constexpr int FirstDisplay = 1000;
constexpr int DisplayCount = 9000;

// Whether another server has, or is about to take, display `number` by the files in the system's
// temporary folder: its lock file or its socket.
bool displayClaimed(int number) {
    for (const QString& path : {QStringLiteral("/tmp/.X%1-lock"), QStringLiteral("/tmp/.X11-unix/X%1")}) {
        if (QFileInfo::exists(path.arg(number)))
            return true;
    }
    return false;
}

// Runs a server (Xvfb, dbus-daemon) with `arguments` as a child of this process that ends with it (however
// it ends), its output in `log`, and waits until it writes a line to descriptor 3 (Xvfb's display number,
// -displayfd; dbus-daemon's address, --print-address), which it does once it takes connections. Its
// process, or 0 when it ended first (Xvfb's display was taken) or did not answer in time; `why` then says
// what happened. `answer`, when given, receives the line. A server that says nothing (`reports` false) is
// only started.
pid_t runServer(std::vector<std::string> arguments, const QString& log, QString& why,
                QByteArray* answer = nullptr, bool reports = true) {
    const QString name = QFileInfo(QString::fromStdString(arguments.front())).fileName();
    // All that the child needs is made here: between fork and exec only calls that are safe in a child
    // of a process with threads.
    std::vector<char*> pointers;
    for (std::string& word : arguments)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    int ready[2];
    const int output =
        ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0 || ::pipe2(ready, O_CLOEXEC) != 0) {
        why = QStringLiteral("cannot open ") + log;
        return 0;
    }
    const pid_t parent = ::getpid();

    const pid_t server = ::fork();
    if (server == 0) {
        // Ended when this process ends: SIGTERM, on which it ends as it should.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        const int input = ::open("/dev/null", O_RDONLY);
        const int report = ::fcntl(ready[1], F_DUPFD, 10);
        const int messages = ::fcntl(output, F_DUPFD, 10);
        if (input < 0 || report < 0 || messages < 0)
            ::_exit(1);
        ::dup2(input, STDIN_FILENO);
        ::dup2(messages, STDOUT_FILENO);
        ::dup2(messages, STDERR_FILENO);
        ::dup2(report, 3);
        ::close_range(4, ~0U, 0);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(pointers[0], pointers.data(), environ);
        ::_exit(127);
    }
    ::close(ready[1]);
    ::close(output);
    if (server < 0) {
        ::close(ready[0]);
        why = QStringLiteral("cannot start ") + name;
        return 0;
    }
    if (!reports) {
        ::close(ready[0]);
        return server;
    }

    QByteArray number;
    const QDeadlineTimer deadline(30000);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd wait{ready[0], POLLIN, 0};
        if (::poll(&wait, 1, int(std::max<qint64>(deadline.remainingTime(), 0))) < 0 && errno != EINTR)
            break;
        char buffer[16];
        const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    ::close(ready[0]);
    if (number.endsWith('\n')) {
        if (answer)
            *answer = number.trimmed();
        return server;
    }
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    QFile messages(log);
    static_cast<void>(messages.open(QIODevice::ReadOnly));
    why = name + QStringLiteral(" did not say it was ready:\n") + QString::fromLocal8Bit(messages.readAll());
    return 0;
}

// Starts the test's own X server: Xvfb, a child of this process that ends with it, on a display number
// from a high range (see FirstDisplay) that no other server has (tried at random; one that another
// server holds makes this one end at once, and the next number is tried), reached through an abstract
// socket only and with no lock file, so that it leaves nothing in the system's temporary folder: its key,
// its log and everything else lie in the home folder. Sets DISPLAY and XAUTHORITY for the test; on
// failure it says why and ends the program.
void startVirtualDisplay(const QString& root) {
    const auto fail = [](const QString& why) {
        std::fprintf(stderr, "cannot start the test's X server: %s\n", qPrintable(why));
        std::exit(2);
    };
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        fail(QStringLiteral("Xvfb is not installed (scripts/setup.sh installs it)"));
    const QString authority = root + QStringLiteral("/Xauthority");
    if (!writeXAuthority(authority))
        fail(QStringLiteral("cannot write ") + authority);
    const QString log = root + QStringLiteral("/Xvfb.log");

    QString why;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int display = FirstDisplay + int(QRandomGenerator::system()->bounded(DisplayCount));
        if (displayClaimed(display))
            continue;
        // With a display number given, -displayfd only reports when the server is ready.
        const pid_t server = runServer(
            {QFile::encodeName(program).toStdString(), ':' + std::to_string(display), "-displayfd", "3",
             "-nolisten", "tcp", "-nolisten", "unix", "-auth", QFile::encodeName(authority).toStdString(),
             "-noreset", "-screen", "0", "1280x1024x24"},
            log, why);
        if (server > 0) {
            xServer = server;
            qputenv("DISPLAY", ":" + QByteArray::number(display));
            qputenv("XAUTHORITY", QFile::encodeName(authority));
            qputenv("QT_QPA_PLATFORM", "xcb");
            return;
        }
    }
    fail(why.isEmpty() ? QStringLiteral("no free display number found") : why);
}

void setIfUnset(const char* name, const char* value) {
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

void makeAndSet(const char* name, const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(name, QFile::encodeName(path));
}
} // namespace

QString HomeFolder() {
    return home().path;
}

void StartAccessibilityBus() {
    const auto fail = [](const QString& why) {
        std::fprintf(stderr, "cannot start the test's accessibility bus: %s\n", qPrintable(why));
        std::exit(2);
    };
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    if (daemon.isEmpty() || !QFileInfo(launcher).isExecutable())
        fail(
            QStringLiteral("dbus-daemon or at-spi-bus-launcher is missing (scripts/setup.sh installs them)"));
    const QString root = home().path;
    // The session bus: anyone on it may own any name and send anything, as on a desktop's; it starts no
    // services.
    const QString config = root + QStringLiteral("/session-bus.conf");
    QFile file(config);
    const QByteArray text =
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:path=%1/session-bus</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
            .arg(root.toHtmlEscaped())
            .toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
        fail(QStringLiteral("cannot write ") + config);
    file.close();
    QString why;
    QByteArray address;
    if (runServer({QFile::encodeName(daemon).toStdString(), "--nofork", "--nosyslog", "--print-address=3",
                   "--config-file=" + QFile::encodeName(config).toStdString()},
                  root + QStringLiteral("/session-bus.log"), why, &address) == 0)
        fail(why);
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // The desktop's launcher of the accessibility bus, with accessibility on: it starts the bus (its socket
    // in XDG_RUNTIME_DIR) and names it on the session bus, where Qt's bridge looks for it.
    if (runServer({QFile::encodeName(launcher).toStdString(), "--launch-immediately", "--a11y=1",
                   "--screen-reader=1"},
                  root + QStringLiteral("/at-spi-bus-launcher.log"), why, nullptr, false) == 0)
        fail(why);
}

void RemoveHome() {
    const Home& made = home();
    // A forked child that gets here leaves the folder to the test process, which still uses it.
    if (::getpid() != made.owner)
        return;
    if (!clearFolder(QFile::encodeName(made.path).toStdString(), made.owner, xServer, 3s)) {
        std::fprintf(
            stderr,
            "could not remove the temporary home folder %s yet; it goes once this program has ended\n",
            qPrintable(made.path));
        return;
    }
    if (watcherEnd >= 0) {
        static_cast<void>(::send(watcherEnd, "x", 1, MSG_NOSIGNAL));
        closeWatcherEnd();
    }
}

QString SourceFolder() {
    return qEnvironmentVariable("VELANTRY_SOURCE_DIR", QStringLiteral(VELANTRY_TEST_SOURCE_DIR));
}

QString ContentsFolder() {
    return qEnvironmentVariable("VELANTRY_CONTENTS_DIR", QStringLiteral(VELANTRY_TEST_CONTENTS_DIR));
}

bool RunThisProgramAgain(const QProcessEnvironment& environment, int ms, QString& why) {
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProgram(QCoreApplication::applicationFilePath());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start();
    const bool ended = run.waitForFinished(ms);
    if (!ended) {
        run.kill();
        run.waitForFinished(10000);
    }
    if (!ended)
        why = QStringLiteral("the run did not end");
    else if (run.exitStatus() != QProcess::NormalExit)
        why = QStringLiteral("the run ended by signal %1").arg(run.exitCode());
    else if (run.exitCode() != 0)
        why = QStringLiteral("the run ended with status %1").arg(run.exitCode());
    else
        return true;
    std::fputs(run.readAll().constData(), stderr);
    why += QStringLiteral(" (its output above)");
    return false;
}

void PrepareEnvironment(int functionSeconds) {
    const QString root = home().path;
    if (qEnvironmentVariableIsSet(VirtualDisplayVariable))
        startVirtualDisplay(root);
    // No session bus: Qt on X11 would otherwise have libdbus start one (dbus-launch --autolaunch), with
    // its socket in the system's temporary folder, and the user's own must stay out of the tests' reach.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    setIfUnset("QT_QPA_PLATFORM", "offscreen");
    setIfUnset("TZ", "America/New_York");
    qputenv("LANG", "en_US.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    qunsetenv("LC_TIME");
    setIfUnset("QTEST_FUNCTION_TIMEOUT", QByteArray::number(functionSeconds * 1000).constData());
    makeAndSet("HOME", root + QStringLiteral("/home"));
    makeAndSet("XDG_DATA_HOME", root + QStringLiteral("/home/.local/share"));
    makeAndSet("XDG_CONFIG_HOME", root + QStringLiteral("/home/.config"));
    makeAndSet("XDG_CACHE_HOME", root + QStringLiteral("/home/.cache"));
    makeAndSet("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
    makeAndSet("TMPDIR", root + QStringLiteral("/tmp"));
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CONFIG_DIRS");
    QDir().mkpath(root + QStringLiteral("/home/Desktop"));
    QDir().mkpath(root + QStringLiteral("/home/Documents"));
}

void AfterGuiApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Harrowkin"));
    QCoreApplication::setApplicationName(QStringLiteral("Velantry"));
    const QString contents = ContentsFolder();
    platform::Paths::SetOverride(platform::Paths::Location::Contents, contents);
    platform::Paths::SetOverride(platform::Paths::Location::ApplicationDir,
                                 contents + QStringLiteral("/bin"));
    // No test may block on a modal box or start a program: boxes take their default answer, dialogs are
    // cancelled and URLs are only recorded, unless a test installs its own hooks.
    platform::SetMessageBoxHandler(
        [](const platform::MessageBoxCall& call) { return platform::DefaultAnswer(call.style); });
    platform::SetFileDialogHandler([](const platform::FileDialogCall&) { return QString(); });
    static UrlSink sink;
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "open");
}

} // namespace testenv
