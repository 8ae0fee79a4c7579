#include "chart/ChartPage.h"

#include "chart/ChartPicture.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/Module1.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace ChartPage {

QString BuildChartPage(const QString& chartTemplate, const QString&, const SubjectData&,
                       const std::vector<std::shared_ptr<TestData>>&, const ChartPageOptions&, qint64) {
    return chartTemplate; // filled in once the shared report text helpers are in
}

qint64 DrawLinkNumber() {
    if (!Module1::rand)
        Module1::rand = std::make_shared<QRandomGenerator>(QRandomGenerator::securelySeeded());
    return static_cast<qint64>(Module1::rand->bounded(1, 1000001));
}

bool WritePicture(const QImage& picture, const QString& path) {
    if (picture.isNull() || path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!picture.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString TemporaryPicturePath() {
    const QString folder = platform::Paths::Get(platform::Paths::Location::PrivateTemp);
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(PictureFileName);
}

} // namespace ChartPage

QString PrepChartPage(const QImage& picture, const SubjectData& client,
                      const std::vector<std::shared_ptr<TestData>>& tests, const ChartPageOptions& options,
                      const QString& chartTemplate, const QString& testsTemplate) {
    if (!ChartPage::WritePicture(picture, ChartPage::TemporaryPicturePath())) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("The temporary chart image '") + ChartPage::PictureFileName +
                             QStringLiteral("' was not able to be saved properly. You should make sure you "
                                            "have free space on your primary hard drive, and report this "
                                            "error if the problem persists."),
                         platform::IconStop, QStringLiteral("Error"));
    }
    return ChartPage::BuildChartPage(chartTemplate, testsTemplate, client, tests, options,
                                     ChartPage::DrawLinkNumber());
}
