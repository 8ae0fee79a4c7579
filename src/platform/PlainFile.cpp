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

Result failed(Outcome outcome, int number) {
    Result r;
    r.outcome = outcome;
    r.number = number;
    r.reason = QString::fromLocal8Bit(std::strerror(number));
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
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor() {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

} // namespace

Result Read(const QString& absolutePath) {
    const QByteArray name = QFile::encodeName(absolutePath);
    struct stat info {};
    // Checked by name first: a pipe, a device or a socket is never even opened (opening some devices
    // does something by itself, a socket cannot be opened at all).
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
    const Descriptor file(fd);
    // What was opened is checked again: the name may have been given to a pipe since the check above,
    // whose open did not wait thanks to O_NONBLOCK, and whose read must not start.
    if (::fstat(fd, &info) != 0)
        return failed(Outcome::CannotRead, errno);
    if (!S_ISREG(info.st_mode))
        return notPlain(info.st_mode);
    // A plain file's reads never wait for a writer; without O_NONBLOCK a file system that would ask the
    // program to try again later (EAGAIN) simply takes its time.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    const qint64 limit = std::max<qint64>(info.st_size, 0) + ReadSlack;
    // One byte more than the size reported, so that the read that finds the end needs no new buffer.
    QByteArray bytes(
        static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(info.st_size, 0) + 1, limit + 1)),
        Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit)
                break;
            const qint64 grown = std::min<qint64>(limit + 1, std::max<qint64>(used * 2, 64 * 1024));
            bytes.resize(static_cast<qsizetype>(grown));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, static_cast<size_t>(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(Outcome::CannotRead, errno);
        }
        if (n == 0)
            break;
        used += n;
    }
    if (used > limit) {
        Result r;
        r.outcome = Outcome::KeptGrowing;
        return r;
    }
    bytes.truncate(static_cast<qsizetype>(used));
    Result r;
    r.outcome = Outcome::Read;
    r.bytes = std::move(bytes);
    return r;
}

} // namespace platform::PlainFile
