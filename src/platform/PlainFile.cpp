#include "platform/PlainFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::PlainFile {

namespace {

Kind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return Kind::Plain;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::Other;
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Result failed(Outcome outcome, int error) {
    Result r;
    r.outcome = outcome;
    r.error = error;
    r.reason = systemReason(error);
    return r;
}

Result outcomeOnly(Outcome outcome) {
    Result r;
    r.outcome = outcome;
    return r;
}

Result notPlain(mode_t mode) {
    Result r;
    r.outcome = Outcome::NotPlain;
    r.kind = kindOf(mode);
    return r;
}

class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return mFd; }
    void reset(int fd) { mFd = fd; }

private:
    int mFd = -1;
};

// Opens the plain file at `name` for reading into `file`, its size into `size`. The name is checked first:
// a pipe, a device or a socket is never even opened (opening some devices does something by itself, a
// socket cannot be opened at all). What was opened is checked again: the name may have been given to a
// pipe since the check, whose open did not wait thanks to O_NONBLOCK, and whose read must not start.
// Returns a failure, or a result whose outcome is Read when the file is open.
Result openPlain(const QByteArray& name, Descriptor& file, qint64& size) {
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return failed(Outcome::CannotOpen, errno);
    if (!S_ISREG(info.st_mode))
        return notPlain(info.st_mode);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failed(Outcome::CannotOpen, errno);
    file.reset(fd);
    if (::fstat(fd, &info) != 0)
        return failed(Outcome::CannotRead, errno);
    if (!S_ISREG(info.st_mode))
        return notPlain(info.st_mode);
    // A plain file's reads never wait for a writer; without O_NONBLOCK a file system that would ask the
    // program to try again later (EAGAIN) simply takes its time.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = std::max<qint64>(info.st_size, 0);
    return outcomeOnly(Outcome::Read);
}

// Reads from `fd` into `bytes` from `used` on until the end of the file or until `bytes` is full; returns
// the system's error number of a failed read, or 0.
int fill(int fd, QByteArray& bytes, qint64& used) {
    while (used < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + used, static_cast<size_t>(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        used += n;
    }
    return 0;
}

// Makes `bytes` hold `size` bytes in a buffer of that size. QByteArray::resize alone would take room for
// growth as well, up to the next power of two: twice a large file's size in the worst case.
void setSize(QByteArray& bytes, qint64 size) {
    bytes.reserve(static_cast<qsizetype>(size));
    bytes.resize(static_cast<qsizetype>(size));
}

} // namespace

Result Read(const QString& absolutePath, const Rules& rules) {
    Descriptor file;
    qint64 size = 0;
    if (Result opened = openPlain(QFile::encodeName(absolutePath), file, size); !opened)
        return opened;
    // Refused on its size alone: nothing of it is read and nothing is allocated for it.
    if (rules.largest > 0 && size > rules.largest)
        return outcomeOnly(Outcome::TooLarge);
    const qint64 limit =
        rules.largest > 0 ? std::min<qint64>(size + ReadSlack, rules.largest) : size + ReadSlack;

    // The beginning first, whatever the file's size: nothing is set aside for the rest before the reader
    // has seen it. One byte more than the head, so that a file that ends with it counts as whole.
    const qsizetype headBytes = std::max<qsizetype>(rules.headBytes, 0);
    qint64 used = 0;
    QByteArray bytes(headBytes + 1, Qt::Uninitialized);
    if (const int error = fill(file.get(), bytes, used))
        return failed(Outcome::CannotRead, error);
    if (!rules.beginsRight(QByteArrayView(bytes.constData(), std::min<qint64>(used, headBytes)),
                           used <= headBytes))
        return outcomeOnly(Outcome::NotOfItsKind);
    // One byte more than the size reported, so that the read that finds the end needs no new buffer.
    const qint64 room = std::max<qint64>(std::min<qint64>(size, limit) + 1, used);
    if (bytes.size() < room)
        setSize(bytes, room);
    for (;;) {
        if (const int error = fill(file.get(), bytes, used))
            return failed(Outcome::CannotRead, error);
        if (used < bytes.size() || used > limit)
            break;
        // Full: the file holds more than it reported (or reports no size at all).
        setSize(bytes, std::min<qint64>(limit + 1, std::max<qint64>(used * 2, 64 * 1024)));
    }
    if (used > limit)
        return outcomeOnly(rules.largest > 0 && used > rules.largest ? Outcome::TooLarge
                                                                     : Outcome::KeptGrowing);
    bytes.truncate(static_cast<qsizetype>(used));
    Result r;
    r.outcome = Outcome::Read;
    r.bytes = std::move(bytes);
    return r;
}

Result ReadBeginning(const QString& absolutePath, qsizetype bytes) {
    Descriptor file;
    qint64 size = 0;
    if (Result opened = openPlain(QFile::encodeName(absolutePath), file, size); !opened)
        return opened;
    Result r;
    r.bytes = QByteArray(std::max<qsizetype>(bytes, 0), Qt::Uninitialized);
    qint64 used = 0;
    if (const int error = fill(file.get(), r.bytes, used))
        return failed(Outcome::CannotRead, error);
    r.bytes.truncate(static_cast<qsizetype>(used));
    r.outcome = Outcome::Read;
    return r;
}

Entry Look(const QString& absolutePath) {
    Entry entry;
    const QByteArray name = QFile::encodeName(absolutePath);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0) {
        entry.presence = Presence::Present;
        return entry;
    }
    const int error = errno;
    if (error == ENOENT) {
        // The system says "no such entry" also when a folder on the way is missing: a link to a folder
        // on a disk that is not mounted. Only a folder that is there makes the name absent.
        const qsizetype slash = absolutePath.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash <= 0 ? QStringLiteral("/") : absolutePath.left(slash);
        struct stat folderInfo {};
        int folderError = 0;
        if (::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0)
            folderError = errno;
        else if (!S_ISDIR(folderInfo.st_mode))
            folderError = ENOTDIR;
        if (folderError == 0) {
            entry.presence = Presence::Absent;
            return entry;
        }
        entry.error = folderError;
        entry.reason = systemReason(folderError);
        entry.unreachedFolder = folder;
        return entry;
    }
    entry.error = error;
    entry.reason = systemReason(error);
    return entry;
}

std::optional<Kind> KindOf(const QString& absolutePath) {
    struct stat info {};
    if (::stat(QFile::encodeName(absolutePath).constData(), &info) != 0)
        return std::nullopt;
    return kindOf(info.st_mode);
}

} // namespace platform::PlainFile
