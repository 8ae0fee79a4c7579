#include "platform/SingleInstance.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
// Opens the folder for reading only and takes its exclusive lock. The descriptor (closed on exec, so
// that a program started from here never inherits the lock) is returned through `fd`; the answer is
// 0 when the lock is ours, otherwise the error.
int lockFolder(const QString& folder, int& fd) {
    fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return 0;
    const int error = errno;
    ::close(fd);
    fd = -1;
    return error;
}

// Binds a local socket named "<name> <uid>" in the abstract namespace, which exists only while a socket
// has it bound. Same answers as lockFolder.
int bindSocket(const QString& name, int& fd) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const QByteArray id = (name + QLatin1Char(' ') + QString::number(::getuid())).toUtf8();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte and is as long as the address length says.
    const std::size_t length = std::min<std::size_t>(id.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, id.constData(), length);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0)
        return 0;
    const int error = errno;
    ::close(fd);
    fd = -1;
    return error;
}
} // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& name) : mFolder(folder), mName(name) {}

SingleInstance::~SingleInstance() {
    Release();
}

SingleInstance::Result SingleInstance::TryAcquire() {
    if (IsHeld())
        return Result::Acquired;
    mError.clear();
    const int folderError = lockFolder(mFolder, mFolderFd);
    if (folderError == 0)
        return Result::Acquired;
    if (folderError == EWOULDBLOCK)
        return Result::HeldByOther;
    const int socketError = bindSocket(mName, mSocketFd);
    if (socketError == 0)
        return Result::Acquired;
    if (socketError == EADDRINUSE)
        return Result::HeldByOther;
    mError = QStringLiteral("The folder %1 could not be locked: %2. No other lock could be taken: %3.")
                 .arg(mFolder, qt_error_string(folderError), qt_error_string(socketError));
    return Result::Failed;
}

void SingleInstance::Release() {
    if (mFolderFd >= 0)
        ::close(mFolderFd);
    if (mSocketFd >= 0)
        ::close(mSocketFd);
    mFolderFd = -1;
    mSocketFd = -1;
}

bool SingleInstance::IsHeld() const {
    return mFolderFd >= 0 || mSocketFd >= 0;
}

} // namespace platform
