#include "platform/WholeFile.h"

#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::WholeFile {

namespace {

// A temporary file is named Marker followed by RandomLength letters or digits; earlier versions put
// "." and the target's name in front of the marker.
const QString Marker = QStringLiteral(".velantry-save-");
constexpr int RandomLength = 6;
constexpr int Attempts = 100;

Result failure(int number) {
    Result r;
    r.number = number;
    r.message = QString::fromLocal8Bit(std::strerror(number));
    return r;
}

// `path` with its folder spelt as the kernel reaches it (every link in the folder part resolved), its
// last name left as it is; unchanged when the folder does not exist. Joining a link's text to this
// folder reaches what the kernel reaches: ".." in a link's text climbs from the folder the link really
// lies in, not from the folder it was reached through.
QString physicalPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : path.left(slash);
    char* real = ::realpath(QFile::encodeName(folder).constData(), nullptr);
    if (!real)
        return path;
    QString physical = QFile::decodeName(real);
    std::free(real);
    if (!physical.endsWith(QLatin1Char('/')))
        physical += QLatin1Char('/');
    return physical + path.mid(slash + 1);
}

// Follows a chain of symbolic links to the file it ends at (which need not exist yet), as QSaveFile
// did, so that the link stays a link. A link's text that is not absolute is read from the folder the
// link lies in. Empty for a chain that does not end.
QString followLinks(QString path) {
    for (int hops = 0; hops < 40; ++hops) {
        path = physicalPath(path);
        const QByteArray native = QFile::encodeName(path);
        struct stat info {};
        if (::lstat(native.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        QByteArray text(static_cast<qsizetype>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(native.constData(), text.data(), static_cast<size_t>(text.size()));
        if (length <= 0 || length >= text.size())
            return QString();
        text.truncate(length);
        const QString target = QFile::decodeName(text);
        path = target.startsWith(QLatin1Char('/'))
                   ? target
                   : path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + target;
    }
    return QString();
}

// fsync where the file system can do it: one that cannot sync this kind of file says so with EINVAL and
// has nothing more to give us.
bool syncOrUnsupported(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EINVAL || errno == ENOTSUP;
    }
    return true;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, static_cast<size_t>(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) { // no progress and no reason given
            errno = EIO;
            return false;
        }
        // A short write (a file size limit, a full disk reached halfway) is followed by another, which
        // then reports the reason.
        data += done;
        size -= done;
    }
    return true;
}

// The file a write to `path` would reach, spelt canonically: the link chain followed, then the folder's
// canonical path and the file name. Empty when the folder does not exist or the chain does not end.
QString canonicalTarget(const QString& path) {
    const QString target = followLinks(path);
    if (target.isEmpty())
        return QString();
    const QFileInfo info(target);
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

bool isAsciiLetterOrDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isRandomPart(QStringView part) {
    if (part.size() != RandomLength)
        return false;
    for (const QChar c : part) {
        if (!isAsciiLetterOrDigit(c))
            return false;
    }
    return true;
}

// A new temporary path in `folder`.
QByteArray temporaryPath(const QByteArray& folder) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray path = folder + '/' + Marker.toLatin1();
    for (int i = 0; i < RandomLength; ++i)
        path += letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
    return path;
}

// Sets the mode past the umask, writes the bytes and syncs them to the disk. 0, or the error number. A
// file system that cannot store the mode (a memory stick's) keeps its own, as it would for any copy; that
// loses nothing of the content.
int fill(int fd, const QByteArray& bytes, std::optional<mode_t> mode) {
    if (mode)
        static_cast<void>(::fchmod(fd, *mode));
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        return errno;
    if (!syncOrUnsupported(fd))
        return errno;
    return 0;
}

// Closes `fd`; 0, or the close's own error: some file systems report a failed write only there.
int closeReporting(int fd) {
    return ::close(fd) != 0 && errno != EINTR ? errno : 0;
}

// Gives the unnamed file `fd` a new temporary name in `folder` through its entry in /proc, which needs
// no privilege (linking by the descriptor itself does). False, with errno set, when it cannot.
bool nameUnnamed(int fd, const QByteArray& folder, QByteArray& temporary) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        temporary = temporaryPath(folder);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST && errno != EINTR)
            return false;
    }
    errno = EEXIST;
    return false;
}

// Writes the bytes to a file under a new temporary name in `folder`, ready to be renamed. 0 with
// `temporary` set, or the error number with nothing left behind. Through an unnamed file where the file
// system offers one, so that no name exists until every byte is on the disk; otherwise (or where the
// unnamed file cannot be given a name) under the name from the start.
int writeTemporary(const QByteArray& folder, const QByteArray& bytes, mode_t createMode,
                   std::optional<mode_t> mode, QByteArray& temporary) {
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    if (fd >= 0) {
        int error = fill(fd, bytes, mode);
        const bool named = !error && nameUnnamed(fd, folder, temporary);
        const int closeError = closeReporting(fd);
        if (!error)
            error = closeError;
        if (named && error)
            ::unlink(temporary.constData());
        if (named || error)
            return error;
        fd = -1;
    }

    for (int attempt = 0; fd < 0 && attempt < Attempts; ++attempt) {
        temporary = temporaryPath(folder);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    int error = fill(fd, bytes, mode);
    const int closeError = closeReporting(fd);
    if (!error)
        error = closeError;
    if (error)
        ::unlink(temporary.constData());
    return error;
}

} // namespace

bool SameFile(const QString& spelt, const QString& otherSpelt) {
    if (spelt.isEmpty() || otherSpelt.isEmpty())
        return false;
    // Absolute first, so that no Qt class below takes a name beginning with ":" for a resource.
    const QString path = AbsolutePath(spelt);
    const QString other = AbsolutePath(otherSpelt);
    struct stat a {};
    struct stat b {};
    const bool aExists = ::stat(QFile::encodeName(path).constData(), &a) == 0;
    const bool bExists = ::stat(QFile::encodeName(other).constData(), &b) == 0;
    if (aExists && bExists)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    const QString target = canonicalTarget(path);
    return !target.isEmpty() && target == canonicalTarget(other);
}

bool IsTemporaryOf(const QString& fileName, const QString& targetName) {
    if (fileName.startsWith(Marker) && isRandomPart(QStringView(fileName).sliced(Marker.size())))
        return true;
    const QString earlier = QLatin1Char('.') + targetName + Marker;
    return fileName.startsWith(earlier) && isRandomPart(QStringView(fileName).sliced(earlier.size()));
}

Result Write(const QString& path, const QByteArray& bytes, Access access) {
    if (path.isEmpty())
        return failure(ENOENT);
    // The system would write the file named by the text before the U+0000, which nobody chose.
    if (HoldsNul(path)) {
        Result refused = failure(EINVAL);
        refused.message = HoldsNulMessage();
        return refused;
    }
    // The file the system reads the path as, absolute before anything else sees it: the check for a file
    // the user may not write, its mode and the rename then all mean that one file, also for a relative
    // name beginning with ":", which Qt's file classes would take for a place in the program's resources.
    const QString target = followLinks(AbsolutePath(path));
    if (target.isEmpty())
        return failure(ELOOP);
    const QByteArray targetName = QFile::encodeName(target);
    // The folder as followLinks spelt it: QFileInfo would fold a ".." in the last name against it.
    const QByteArray folder =
        QFile::encodeName(target.left(std::max<qsizetype>(target.lastIndexOf(QLatin1Char('/')), 1)));

    // A file the user may not write is not replaced, although its folder would let a rename through:
    // making a file read-only is how a user keeps it as it is. Checked with this process's effective
    // identity, the one the file system checks its writes against.
    if (::faccessat(AT_FDCWD, targetName.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return failure(errno);

    // The mode the new file gets: owner-only, the existing file's own, or the default under the umask.
    std::optional<mode_t> mode;
    if (access == Access::OwnerOnly) {
        mode = S_IRUSR | S_IWUSR;
    } else {
        struct stat existing {};
        if (::stat(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
            mode = existing.st_mode & 0777;
    }

    QByteArray temporary;
    int error = writeTemporary(folder, bytes, mode ? S_IRUSR | S_IWUSR : 0666, mode, temporary);
    if (!error && ::rename(temporary.constData(), targetName.constData()) != 0) {
        error = errno;
        ::unlink(temporary.constData());
    }
    if (error)
        return failure(error);

    // The rename reaches the disk only with the folder's entry. A folder that cannot be opened for
    // reading (write and enter only) cannot be synced by us; the file is in place all the same.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const bool synced = syncOrUnsupported(dir);
        error = synced ? 0 : errno;
        ::close(dir);
        if (error)
            return failure(error);
    }
    return Result{true, QString(), 0};
}

} // namespace platform::WholeFile
