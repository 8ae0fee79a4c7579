/*
 * Keeps each template's text for the rest of the run, builds the temporary page path and the
 * suggested and final file names, and writes pages and PNG pictures through platform::WholeFile.
 * Template puts its cache slot in place before it reads, so a failed read stays recorded as
 * std::nullopt. ArmPrint and SavedPage swap the print marker and the print call in opposite
 * directions, so a page armed for printing can still be saved in a form that does not print when
 * opened.
 */
#include "pages/ReportFiles.h"

#include "pages/ReportText.h"
#include "platform/FormatCharacters.h"
#include "platform/OneLine.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"
#include "storage/FileSystem.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>

namespace ReportFiles {

namespace {
// A function-local static, made on first use and shared by Template and ForgetTemplates.
QHash<QString, std::optional<QString>>& cache() {
    static QHash<QString, std::optional<QString>> texts;
    return texts;
}
} // namespace

std::optional<QString> Template(const QString& fileName) {
    auto& texts = cache();
    // A hit is returned as kept, which includes a kept std::nullopt, so a failed template is never
    // read again.
    const auto kept = texts.constFind(fileName);
    if (kept != texts.constEnd())
        return *kept;
    // Kept before reading: a template that cannot be read is not tried again in this run.
    std::optional<QString>& slot = texts[fileName];
    const QString contents = platform::Paths::Get(platform::Paths::Location::Contents);
    if (contents.isEmpty())
        return slot;
    QFile file(contents + QStringLiteral("/Resources/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return slot;
    const QByteArray bytes = file.readAll();
    // The error is checked after readAll, so a file that was only partly read is kept as
    // std::nullopt rather than as a shortened text.
    if (file.error() != QFileDevice::NoError)
        return slot;
    slot = QString::fromUtf8(bytes);
    return slot;
}

void ForgetTemplates() {
    cache().clear();
}

QString MissingTemplateMessage(const QString& fileName) {
    return QStringLiteral("The page template '%1' could not be read from the program's Resources folder, "
                          "so nothing can be shown, printed or saved. Please reinstall the program, and "
                          "report this error if the problem persists.")
        .arg(fileName);
}

QString TemporaryPath(const QString& fileName) {
    const QString folder = platform::Paths::Get(platform::Paths::Location::PrivateTemp);
    // An empty result is what MakeHTML turns into the NoTemporaryFolder failure.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}

QString FailureDetail(int number, const QString& reason) {
    return FileSystem::FailureDetail(number, reason);
}

namespace {
platform::WholeFile::Result writeWhole(const QString& path, const QByteArray& bytes) {
    return platform::WholeFile::Write(path, bytes, platform::WholeFile::Access::KeepExisting);
}
} // namespace

platform::WholeFile::Result WritePage(const QString& path, const QString& page) {
    return writeWhole(path, page.toUtf8());
}

platform::WholeFile::Result WritePng(const QString& path, const QImage& picture) {
    if (path.isEmpty() || picture.isNull())
        return {};
    // Encoded in memory first: the encoder's many small writes would each reach the file unbuffered.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return {};
    return writeWhole(path, bytes);
}

void ArmPrint(QString& page) {
    ReportText::ReplaceFirst(page, PrintMarker, PrintCall);
}

QString SavedPage(QString page, QStringView bodyTag) {
    // The print call is undone first because the templates' body tag holds the print marker in its
    // onload attribute (PrintWindowLook::BodyTag), so on an armed page the tag only matches once
    // the call is back to the marker.
    ReportText::ReplaceFirst(page, PrintCall, PrintMarker);
    ReportText::ReplaceFirst(page, bodyTag, PlainBodyTag);
    return page;
}

QString SuggestedFileName(QString name) {
    name = platform::OneLine(platform::WithoutFormatCharacters(name));
    // For example, "Smith/Jones" becomes "Smith-Jones".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name;
}

bool HasPageSuffix(const QString& path) {
    return path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}

QString PageFilePath(const QString& chosen) {
    // For example, "notes.txt" becomes "notes.txt.htm", and "Report.HTML" is kept as it is.
    return HasPageSuffix(chosen) ? chosen : chosen + QStringLiteral(".htm");
}

} // namespace ReportFiles
