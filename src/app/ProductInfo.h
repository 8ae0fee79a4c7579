#pragma once

#include <QString>
#include <QtGlobal>

// The program's name, version data and contact addresses.
namespace ProductInfo {

// The product's web page (Help > "Visit Website" and the about box's link). The support address is
// FileSystem::SupportEmail, named by the data file's failure messages.
inline const QString WebPage = QStringLiteral("https://www.velantry.example/");

inline const QString CompanyName = QStringLiteral("Harrowkin");
inline const QString Copyright = QStringLiteral("Copyright \u00A9 2026 Harrowkin");
// The name of the single-instance guard.
inline const QString InstanceGuardName = QStringLiteral("MOLA Data Zivezovu Software");

struct VersionData {
    qint64 MajorVersion = 1;
    qint64 MinorVersion = 2;
    qint64 BugVersion = 3;
    qint64 NonReleaseVersion = 0;
    qint64 StageCode = 3; // 3 final release; 0 development build
    QString LongVersion = QStringLiteral("1.2.3");
};

// The version data of this build.
inline VersionData Version() {
    return VersionData{};
}

// "v1.2.3", with ".n" for a non-release version and " (dev)" for a development build.
QString VersionText(const VersionData& version);

} // namespace ProductInfo
