#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <cstddef>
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
QString privateTemp() {
    const QString path = QDir::tempPath() + QStringLiteral("/velantry-%1").arg(::getuid());
    QFileInfo info(path);
    // A folder of this name that belongs to somebody else, or a link, is never used: pages written
    // there could be read or replaced by another user.
    if (info.exists() && (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid()))
        return QString();
    return MakePrivateFolder(path) ? path : QString();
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
