/*
 * Runs test code in a forked child, optionally after dropping root to uid and gid 65534, and
 * carries its QStringList result back over a pipe, serialized with QDataStream. RunAsUser first
 * gives the folder tree to that user and adds others-execute to ancestors lacking it, restoring
 * those modes after the child ends. OtherUserUnavailable tries the switch once in a throwaway
 * child.
 */
#include "OtherUser.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testenv {

namespace {

constexpr uid_t Nobody = 65534;

// Retries when a signal interrupts the call; a write of zero bytes or an error returns false.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads until end of file, which comes when the child's write end closes at exit because the
// parent closed its own copy first; a read error also stops, keeping what came so far.
QByteArray readAll(int fd) {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

// Makes the calling process the user "nobody"; 0, or the error number of the step that failed.
int becomeNobody() {
    // Groups are dropped before the gid and the gid before the uid, since after setuid the process
    // could no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        return errno;
    return ::geteuid() == Nobody ? 0 : EPERM;
}

// Runs `body` in a forked child after `prepare` (0, or the error number of what failed): its texts, or
// nothing when the child failed.
std::optional<QStringList> runInChild(int (*prepare)(), const std::function<QStringList()>& body) {
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Exit codes 3, 4 and 5 mark a failed prepare, a failed write and an exception; the parent
        // treats every nonzero status alike.
        if (prepare() != 0)
            ::_exit(3);
        try {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << body();
            ::_exit(writeAll(channel[1], bytes) ? 0 : 4);
        } catch (...) {
            ::_exit(5);
        }
    }
    ::close(channel[1]);
    QByteArray bytes;
    // When fork failed, child is negative: nothing is read and the check below returns nullopt.
    if (child > 0)
        bytes = readAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    const bool ended = child > 0 && ::waitpid(child, &status, 0) == child;
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    QStringList texts;
    QDataStream in(bytes);
    in >> texts;
    return texts;
}

} // namespace

QString OtherUserUnavailable() {
    if (::geteuid() != 0)
        return QString();
    static const QString reason = [] {
        // Tried in a child, which then ends: this process stays root.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(becomeNobody());
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return QStringLiteral("The tests run as root and could not try to become the user nobody.");
        if (WEXITSTATUS(status) == 0)
            return QString();
        return QStringLiteral("The tests run as root, and root cannot become the user nobody (uid %1) here: "
                              "%2. Permissions do not stop root, so this test has nothing to show.")
            .arg(Nobody)
            .arg(qt_error_string(WEXITSTATUS(status)));
    }();
    return reason;
}

std::optional<QStringList> RunAsUser(const QString& folder, const std::function<QStringList()>& body) {
    if (::geteuid() != 0)
        return body();

    // The folder becomes the other user's; the folders above it let that user pass.
    const QString root = QFileInfo(folder).absoluteFilePath();
    // Failures are ignored; lchown changes symbolic links themselves, not their targets.
    static_cast<void>(::lchown(QFile::encodeName(root).constData(), Nobody, Nobody));
    QDirIterator all(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        static_cast<void>(::lchown(QFile::encodeName(all.next()).constData(), Nobody, Nobody));
    std::vector<std::pair<QByteArray, mode_t>> opened;
    // Walks up to the filesystem root, saving the permission bits of each ancestor lacking
    // others-execute before adding it, so the other user can reach the folder.
    for (QDir up(root); up.cdUp();) {
        const QByteArray path = QFile::encodeName(up.absolutePath());
        struct stat info {};
        if (::stat(path.constData(), &info) == 0 && !(info.st_mode & S_IXOTH)) {
            opened.emplace_back(path, info.st_mode & 07777);
            static_cast<void>(::chmod(path.constData(), (info.st_mode & 07777) | S_IXOTH));
        }
        if (up.isRoot())
            break;
    }

    const std::optional<QStringList> texts = runInChild(becomeNobody, body);
    // Restored whether or not the child succeeded; the folder's new ownership stays.
    for (const auto& [path, mode] : opened)
        static_cast<void>(::chmod(path.constData(), mode));
    return texts;
}

std::optional<QStringList> RunInChild(const std::function<QStringList()>& body) {
    return runInChild([] { return 0; }, body);
}

} // namespace testenv
