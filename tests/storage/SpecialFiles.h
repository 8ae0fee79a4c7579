#pragma once

// Names a user can type in an open dialog that are no plain file the program can read, made in a folder
// of the test: a named pipe that no program writes, a folder, a socket, a name below a plain file, a
// missing file, a name holding U+0000. Devices are the system's own (/dev/null). A file its user may not
// read needs a user other than root (testenv::RunAsUser): each test makes its own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fixtures {

// Makes the socket `name` in `folder`, bound through the folder's descriptor ("/proc/self/fd/N/name"), so
// that a long temporary folder never makes its name too long for a socket's address. Returns the socket's
// descriptor, or -1; the name stays a socket after the descriptor is closed.
inline int BindSocket(const QString& folder, const QString& name) {
    const int dir = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return -1;
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(dir) + "/" + QFile::encodeName(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) {
        ::close(dir);
        return -1;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound =
        socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(dir);
    struct stat info {};
    if (!bound || ::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &info) != 0 ||
        !S_ISSOCK(info.st_mode)) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
    return socket;
}

class SpecialFiles {
public:
    // Makes them in `folder`, which exists; `plainBytes` is the content of the plain file "plain.moa".
    SpecialFiles(const QString& folder, const QByteArray& plainBytes) : mFolder(folder) {
        plain = folder + QStringLiteral("/plain.moa");
        pipe = folder + QStringLiteral("/pipe.moa");
        subfolder = folder + QStringLiteral("/folder.moa");
        socket = folder + QStringLiteral("/socket.moa");
        belowAFile = plain + QStringLiteral("/inside.moa");
        missing = folder + QStringLiteral("/missing.moa");
        // The system would read this name up to the U+0000, which is the plain file.
        withNul = plain + QChar(u'\0') + QStringLiteral("x.moa");

        writeFile(plain, plainBytes);
        if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
            qFatal("cannot make the named pipe");
        if (!QDir().mkdir(subfolder))
            qFatal("cannot make the folder");

        mSocket = BindSocket(folder, QStringLiteral("socket.moa"));
        if (mSocket < 0)
            qFatal("cannot make the socket %s", qPrintable(socket));
    }
    ~SpecialFiles() {
        if (mSocket >= 0)
            ::close(mSocket);
    }
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;

    QString plain, pipe, subfolder, socket, belowAFile, missing, withNul;

private:
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    QString mFolder;
    int mSocket = -1;
};

// While it lives, watches a named pipe for any open of it: the system reports every open to inotify
// (IN_OPEN), a quick non-blocking one too. A reader that waits in its open for a writer has not opened the
// pipe yet; whenever a reader waits or has the pipe open, the watch opens the writing side and closes it
// again, so that the reader sees the pipe's end and goes on. A test that reads the pipe through code that
// should refuse it thus never hangs, and learns whether the pipe was opened at all.
class PipeWatch {
public:
    explicit PipeWatch(const QString& pipe) : mName(QFile::encodeName(pipe)) {
        mInotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (mInotify < 0 || ::inotify_add_watch(mInotify, mName.constData(), IN_OPEN) < 0)
            qFatal("cannot watch the named pipe");
        mThread = std::thread([this] {
            while (!mDone) {
                pollfd events{mInotify, POLLIN, 0};
                ::poll(&events, 1, 5);
                takeOpens();
                // Succeeds only while a reader has the pipe open or waits in its open.
                const int fd = ::open(mName.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    mOpened = true;
                    ::close(fd);
                }
            }
        });
    }
    ~PipeWatch() {
        mDone = true;
        mThread.join();
        ::close(mInotify);
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // True when something opened the pipe, or waited to open it for reading, while the watch lived.
    bool opened() {
        takeOpens(); // an open just before this call may not have been taken by the watch's thread yet
        return mOpened;
    }

private:
    // Takes the opens the system has reported so far.
    void takeOpens() {
        const std::lock_guard<std::mutex> lock(mReading);
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(mInotify, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN)
                    mOpened = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    QByteArray mName;
    int mInotify = -1;
    std::mutex mReading;
    std::atomic<bool> mDone{false};
    std::atomic<bool> mOpened{false};
    std::thread mThread;
};

// Files far larger than any of the program's, made in a folder of the test. They are sparse: they take no
// room on the disk, and read as zeros after their first bytes.
class LargeFiles {
public:
    static constexpr qint64 Huge = qint64(2) << 30;    // 2 GiB: over the largest file a reader takes
    static constexpr qint64 Large = qint64(900) << 20; // 900 MiB: under it

    // `beginning` is the beginning of a file that the reader under test takes.
    LargeFiles(const QString& folder, const QByteArray& beginning) {
        huge = folder + QStringLiteral("/huge.moa");
        hugeForeign = folder + QStringLiteral("/huge-video.moa");
        large = folder + QStringLiteral("/large.moa");
        largeForeign = folder + QStringLiteral("/large-video.moa");
        make(huge, beginning, Huge);
        make(hugeForeign, QByteArray(), Huge);
        make(large, beginning, Large);
        make(largeForeign, QByteArray(), Large);
    }

    QString huge, hugeForeign, large, largeForeign;

    // Makes a sparse file of `size` bytes at `path` that begins with `beginning` and ends with `ending`.
    static void make(const QString& path, const QByteArray& beginning, qint64 size,
                     const QByteArray& ending = QByteArray()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(beginning) != beginning.size() ||
            !file.resize(size) || !file.seek(size - ending.size()) || file.write(ending) != ending.size())
            qFatal("cannot make the sparse file %s", qPrintable(path));
    }
};

// The rows of a data table with the columns "path" and "why": each large file of `f` that a reader refuses
// without reading it whole, and why, as the user is told. `what` names the files the reader takes, as its
// message for a file that does not begin as they do names them.
inline void AddLargeRows(const LargeFiles& f, const QString& what) {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why");
    const auto tooLarge = [](const QString& path) {
        return "'" + path + "' is too large to be a file of this program.";
    };
    QTest::newRow("2 GiB, beginning as the reader's files do") << f.huge << tooLarge(f.huge);
    QTest::newRow("2 GiB of something else") << f.hugeForeign << tooLarge(f.hugeForeign);
    QTest::newRow("900 MiB of something else")
        << f.largeForeign << "'" + f.largeForeign + "' is not " + what + ": it does not begin as one does.";
}

// A size that /proc/self/status gives for this process ("VmSize", "VmHWM"), in bytes; -1 when it gives none.
inline qint64 StatusSize(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// How much the memory this process holds (its resident set) has grown, at its peak, since the measure
// began: the system's high-water mark is reset to what the process holds when it begins.
class MemoryGrowth {
public:
    MemoryGrowth() {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1 || !reset.flush())
            qFatal("cannot reset the memory high-water mark");
        mStart = StatusSize("VmRSS");
    }
    qint64 peak() const { return StatusSize("VmHWM") - mStart; }

private:
    qint64 mStart = 0;
};

// Limits the address space of the calling process (a child of the test: testenv::RunInChild) to what it
// uses now and `more` bytes, so that an allocation of more fails as it would on a machine without the
// memory. Every allocation but the smallest gets address space of its own from now on. Memory that the
// process freed before (the parent's, before the child was made) and the room its allocator has reserved
// are used again without counting against the limit: a test asks for far more than `more` (tens of MB
// more) where an allocation must fail. False when the limit cannot be set.
inline bool LimitMemoryTo(qint64 more) {
    if (::mallopt(M_MMAP_THRESHOLD, 16 * 1024) != 1)
        return false;
    const qint64 size = StatusSize("VmSize");
    const rlimit limit{static_cast<rlim_t>(size + more), static_cast<rlim_t>(size + more)};
    return size > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// In a test that limits the memory of a child: skips it in a build with AddressSanitizer, whose allocator
// reserves far more address space than it uses and ends the process when an allocation fails.
#if defined(__SANITIZE_ADDRESS__)
#define VELANTRY_SKIP_WITH_ADDRESS_SANITIZER()                                                               \
    QSKIP("AddressSanitizer ends the process when an allocation fails; a limit on memory shows nothing "     \
          "here.")
#else
#define VELANTRY_SKIP_WITH_ADDRESS_SANITIZER() static_cast<void>(0)
#endif

// The system's reason for a failure, as a message adds it.
inline QString SystemReason(int number) {
    return QStringLiteral("\n\nFurther info: ") + QString::fromLocal8Bit(std::strerror(number));
}

// The rows of a data table with the columns "path" and "why": each name of `f` that is no plain file the
// program can read (the folder only `withFolder`: an open dialog takes a folder for a cancelled one), and
// why it is not read, as the user is told. A name holding U+0000, which the system would read as `f.plain`,
// is among them.
inline void AddNotReadRows(const SpecialFiles& f, bool withFolder) {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why");
    const auto refused = [](const QString& path, const char* what) {
        return "'" + path + "' is " + QLatin1String(what) + ", not a file that the program can read.";
    };
    QTest::newRow("named pipe without a writer") << f.pipe << refused(f.pipe, "a named pipe");
    if (withFolder)
        QTest::newRow("folder") << f.subfolder << refused(f.subfolder, "a folder");
    QTest::newRow("character device") << QStringLiteral("/dev/null") << refused("/dev/null", "a device");
    QTest::newRow("socket") << f.socket << refused(f.socket, "a socket");
    QTest::newRow("missing file") << f.missing
                                  << "'" + f.missing + "' could not be opened." + SystemReason(ENOENT);
    QTest::newRow("name below a plain file")
        << f.belowAFile << "'" + f.belowAFile + "' could not be opened." + SystemReason(ENOTDIR);
    QTest::newRow("name holding U+0000") << f.withNul
                                         << QStringLiteral("The file name holds a null character (U+0000), "
                                                           "which no file name can hold.");
}

} // namespace fixtures
