#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <cstddef>
#include <paths.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::Paths {

namespace {
constexpr std::size_t kLocations = 7;
std::array<QString, kLocations>& overrides() {
    static std::array<QString, kLocations> values;
    return values;
}
// A relative XDG_DATA_HOME or XDG_CONFIG_HOME (whose user-dirs.dirs names the Desktop and Documents
// folders) was taken out of the environment at start (Environment.h), so QStandardPaths gives the
// folders under the home folder, whatever folder the program was started from.
QString standard(QStandardPaths::StandardLocation location) {
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
}
// This user's folder inside the temporary folder `base`, made when missing; empty when it cannot be had.
QString privateTempIn(const QString& base) {
    if (base.isEmpty())
        return QString();
    const QString path = base + QStringLiteral("/velantry-%1").arg(::getuid());
    QFileInfo info(path);
    // A folder of this name that belongs to somebody else, or a link, is never used: pages written
    // there could be read or replaced by another user.
    if (info.exists() && (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid()))
        return QString();
    return MakePrivateFolder(path) ? path : QString();
}
QString privateTemp() {
    // QDir::tempPath() is empty when TMPDIR names a folder that does not exist; a TMPDIR that names a file,
    // or a folder this user may not write, gives no folder either. The system's own temporary folder
    // stands in for it then.
    const QString fromEnvironment = QDir::tempPath();
    const QString path = privateTempIn(fromEnvironment);
    if (!path.isEmpty())
        return path;
    const QString system = Get(Location::SystemTemp);
    return system == fromEnvironment ? QString() : privateTempIn(system);
}
} // namespace

QString Get(Location where) {
    const QString& overridden = overrides()[static_cast<std::size_t>(where)];
    if (!overridden.isEmpty()) {
        if (where == Location::PrivateTemp && !MakePrivateFolder(overridden))
            return QString();
        return QDir::cleanPath(overridden);
    }
    switch (where) {
    case Location::AppData:
        return standard(QStandardPaths::GenericDataLocation);
    case Location::Desktop:
        return standard(QStandardPaths::DesktopLocation);
    case Location::Documents:
        return standard(QStandardPaths::DocumentsLocation);
    case Location::PrivateTemp:
        return privateTemp();
    case Location::ApplicationDir:
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    case Location::Contents: {
        QDir dir(QCoreApplication::applicationDirPath());
        dir.cdUp();
        return QDir::cleanPath(dir.absolutePath());
    }
    case Location::SystemTemp:
        return QDir(QStringLiteral(_PATH_TMP)).canonicalPath();
    }
    return QString();
}

QString StartFolder() {
    const QString documents = Get(Location::Documents);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void SetOverride(Location where, const QString& path) {
    overrides()[static_cast<std::size_t>(where)] = path;
}

void ClearOverrides() {
    for (QString& value : overrides())
        value.clear();
}

bool MakePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        if (!QDir().mkpath(path))
            return false;
        return ::chmod(native.constData(), S_IRWXU) == 0;
    }
    if (!S_ISDIR(info.st_mode))
        return false;
    // An existing folder only loses what group and others may do: what its owner may do is the owner's
    // choice, and a folder made read-only is how a user keeps what is in it as it is.
    const mode_t mode = info.st_mode & 07777;
    const mode_t privateMode = mode & ~mode_t(S_IRWXG | S_IRWXO);
    return privateMode == mode || ::chmod(native.constData(), privateMode) == 0;
}

} // namespace platform::Paths
