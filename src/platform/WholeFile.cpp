#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::WholeFile {

namespace {

const QString Marker = QStringLiteral(".velantry-save-");
constexpr int RandomLength = 6;

Result failure(int number) {
    Result r;
    r.number = number;
    r.message = QString::fromLocal8Bit(std::strerror(number));
    return r;
}

// Follows a chain of symbolic links to the file it ends at (which need not exist yet), as QSaveFile
// did, so that the link stays a link. Empty for a chain that does not end.
QString followLinks(QString path) {
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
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

QByteArray randomPart() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray part(RandomLength, Qt::Uninitialized);
    for (char& c : part)
        c = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
    return part;
}

} // namespace

bool SameFile(const QString& path, const QString& other) {
    if (path.isEmpty() || other.isEmpty())
        return false;
    struct stat a {};
    struct stat b {};
    const bool aExists = ::stat(QFile::encodeName(path).constData(), &a) == 0;
    const bool bExists = ::stat(QFile::encodeName(other).constData(), &b) == 0;
    if (aExists && bExists)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    const QString target = canonicalTarget(path);
    return !target.isEmpty() && target == canonicalTarget(other);
}

QString TemporaryPrefix(const QString& targetName) {
    return QLatin1Char('.') + targetName + Marker;
}

bool IsTemporaryOf(const QString& fileName, const QString& targetName) {
    const QString prefix = TemporaryPrefix(targetName);
    if (fileName.size() != prefix.size() + RandomLength || !fileName.startsWith(prefix))
        return false;
    for (const QChar c : QStringView(fileName).sliced(prefix.size())) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

Result Write(const QString& path, const QByteArray& bytes, Access access) {
    if (path.isEmpty())
        return failure(ENOENT);
    const QString target = followLinks(path);
    if (target.isEmpty())
        return failure(ELOOP);
    const QFileInfo targetInfo(target);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());

    // The mode the new file gets: owner-only, the existing file's own, or the default under the umask.
    mode_t mode = 0666;
    bool setMode = false;
    if (access == Access::OwnerOnly) {
        mode = S_IRUSR | S_IWUSR;
        setMode = true;
    } else {
        struct stat existing {};
        if (::stat(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            mode = existing.st_mode & 0777;
            setMode = true;
        }
    }

    const QByteArray prefix = folder + '/' + QFile::encodeName(TemporaryPrefix(targetInfo.fileName()));
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = prefix + randomPart();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, setMode ? 0600 : mode);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);

    // The mode is set again past the umask. A file system that cannot store it (a memory stick's) keeps
    // its own, as it would for any copy; that loses nothing of the content.
    if (setMode)
        static_cast<void>(::fchmod(fd, mode));
    int error = 0;
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        error = errno;
    if (!error && !syncOrUnsupported(fd))
        error = errno;
    // The close's own result counts: some file systems report a failed write only there.
    if (::close(fd) != 0 && !error && errno != EINTR)
        error = errno;
    if (!error && ::rename(temporary.constData(), targetName.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        return failure(error);
    }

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
