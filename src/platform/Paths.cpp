#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <cstddef>
#include <paths.h>
#include <unistd.h>

namespace platform::Paths {

namespace {
constexpr std::size_t kLocations = 6;
std::array<QString, kLocations>& overrides() {
    static std::array<QString, kLocations> values;
    return values;
}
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
    const QString system = QDir(QStringLiteral(_PATH_TMP)).canonicalPath();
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
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace platform::Paths
