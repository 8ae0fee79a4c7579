#include "TestEnvironment.h"

#include "Hooks.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// The folder and the process that made it, the only one that removes it itself.
struct Home {
    QString path;
    pid_t owner = 0;
};

// The test process's end of the connection to its watcher; -1 in forked children, which close it, and
// once the test process has removed the folder itself.
int watcherEnd = -1;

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

// Ends every process of this test run that is still there: a browser, the program under test or a
// forked helper that the test left running would write into the folder while it goes. They are known by
// their environment, which points HOME, TMPDIR or XDG_* into the folder.
void endProcessesIn(const std::string& folder) {
    const pid_t self = ::getpid();
    for (int round = 0; round < 20; ++round) {
        bool ended = false;
        DIR* proc = ::opendir("/proc");
        if (!proc)
            return;
        while (const dirent* entry = ::readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (*end != '\0' || pid <= 0 || pid == self)
                continue;
            const std::string environment =
                readWhole(("/proc/" + std::string(entry->d_name) + "/environ").c_str());
            for (size_t at = 0; at < environment.size();) {
                const std::string_view variable(environment.c_str() + at);
                at += variable.size() + 1;
                const size_t equals = variable.find('=');
                if (equals == std::string_view::npos)
                    continue;
                const std::string_view value = variable.substr(equals + 1);
                if (value == folder || inFolder(value, folder)) {
                    ended = ::kill(static_cast<pid_t>(pid), SIGKILL) == 0 || ended;
                    break;
                }
            }
        }
        ::closedir(proc);
        if (!ended)
            return;
        std::this_thread::sleep_for(20ms);
    }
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

// Removes the home folder: ends what still runs in it, detaches what is mounted in it, and tries again
// while something keeps writing into it, for at most `patience`. True when the folder is gone.
bool clearFolder(const std::string& folder, Clock::duration patience) {
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        endProcessesIn(folder);
        detachMountsIn(folder);
        if (removeEntry(AT_FDCWD, folder.c_str()))
            return true;
        if (Clock::now() >= deadline)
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
        clearFolder(folder, 10s);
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
    for (char** variable = environ; variable && *variable; ++variable) {
        if (std::strncmp(*variable, WatcherVariable, sizeof WatcherVariable - 1) != 0)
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
        return new Home{QFile::decodeName(pattern), ::getpid()};
    }();
    return *made;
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

void RemoveHome() {
    const Home& made = home();
    // A forked child that gets here leaves the folder to the test process, which still uses it.
    if (::getpid() != made.owner)
        return;
    if (!clearFolder(QFile::encodeName(made.path).toStdString(), 3s)) {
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

void PrepareEnvironment() {
    const QString root = home().path;
    setIfUnset("QT_QPA_PLATFORM", "offscreen");
    setIfUnset("TZ", "America/New_York");
    qputenv("LANG", "en_US.UTF-8");
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    qunsetenv("LC_TIME");
    setIfUnset("QTEST_FUNCTION_TIMEOUT", "60000");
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

void AfterApplication() {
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
