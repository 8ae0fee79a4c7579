#include "app/ProductInfo.h"

namespace ProductInfo {

QString VersionText(const VersionData& version) {
    QString text = QStringLiteral("v%1.%2.%3")
                       .arg(version.MajorVersion)
                       .arg(version.MinorVersion)
                       .arg(version.BugVersion);
    if (version.NonReleaseVersion != 0)
        text += QLatin1Char('.') + QString::number(version.NonReleaseVersion);
    if (version.StageCode == 0)
        text += QStringLiteral(" (dev)");
    return text;
}

} // namespace ProductInfo
