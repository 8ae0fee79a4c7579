#include "chart/ChartFiles.h"

#include "chart/ChartPicture.h"
#include "pages/ReportFiles.h"
#include "pages/ReportText.h"
#include "platform/FilePath.h"
#include "platform/FormatCharacters.h"
#include "platform/OneLine.h"
#include "platform/PlainFile.h"
#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QUrl>

namespace ChartFiles {

QString SuggestedName(const QString& subjectName, const std::optional<QDateTime>& date) {
    const QString day = date && date->isValid() ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return QStringLiteral("Chart for ") + subjectName + QStringLiteral(" (") + day + QStringLiteral(").html");
}

QString PictureName(const QString& pageFileName) {
    using ChartPicture::CharacterCount;
    // The name as a one-line box shows it: a line break in a picked file's name is one blank here too, and
    // a format character (invisible, or turning the text around) is left out.
    QString name = platform::OneLine(platform::WithoutFormatCharacters(pageFileName));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // The character before the suffix (normally its point) goes too.
    if (name.endsWith(QStringLiteral("html"), Qt::CaseInsensitive))
        name.chop(5);
    else if (name.endsWith(QStringLiteral("htm"), Qt::CaseInsensitive))
        name.chop(4);

    constexpr qsizetype kLong = 28;
    const auto shortening = [&name](auto step) {
        if (CharacterCount(name) < kLong)
            return;
        name = name.toLower();
        step();
    };
    shortening([&] { name.remove(QLatin1Char(',')); });
    shortening([&] {
        name.remove(QLatin1Char('('));
        name.remove(QLatin1Char(')'));
    });
    shortening([&] { name.remove(QLatin1Char('-')); });
    shortening(
        [&] { name.replace(QStringLiteral("Chart_for_"), QStringLiteral("Chart_"), Qt::CaseInsensitive); });
    shortening([&] { name.remove(QLatin1Char('_')); });
    if (CharacterCount(name) >= kLong)
        name = ChartPicture::FirstCharacters(name, 13) + QLatin1Char('_') +
               ChartPicture::LastCharacters(name, 13);

    if (name.isEmpty())
        name = QStringLiteral("chart");
    return name + QStringLiteral(".png");
}

QString LinkPicture(QString page, const QString& pictureName) {
    ReportText::ReplaceFirst(page, u"<img src='QZChart.png",
                             QStringLiteral("<img src='") +
                                 QString::fromLatin1(QUrl::toPercentEncoding(pictureName)));
    return page;
}

namespace {
const QString kImageTag = QStringLiteral("<img src='");
const QString kTemporaryImageTag = QStringLiteral("<img src='QZChart.png");

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The link number of a chart page at the start of `text`: 1 to 1000000 in decimal digits, no leading
// zero. The count of its digits, or 0 when `text` does not start with one.
qsizetype linkNumberLength(QStringView text) {
    qsizetype digits = 0;
    while (digits < text.size() && digits <= 7 && isAsciiDigit(text[digits]))
        ++digits;
    if (digits == 0 || digits > 7 || text[0] == u'0')
        return 0;
    return text.left(digits).toInt() <= 1000000 ? digits : 0;
}
} // namespace

QString LinkedPicture(const QString& page, const QString& chartTemplate) {
    const qsizetype tag = chartTemplate.indexOf(kTemporaryImageTag);
    if (tag < 0)
        return QString();
    const qsizetype afterName = tag + kTemporaryImageTag.size();
    const qsizetype tagEnd = chartTemplate.indexOf(QLatin1Char('>'), afterName);
    if (tagEnd < 0)
        return QString();
    // What Save as HTML writes before the picture's name, and after the link number.
    const QString head = ReportFiles::SavedPage(chartTemplate.left(tag), BodyTag) + kImageTag;
    const QStringView tail = QStringView(chartTemplate).mid(afterName, tagEnd + 1 - afterName);

    if (!page.startsWith(head))
        return QString();
    QStringView link = QStringView(page).mid(head.size());
    const qsizetype query = link.indexOf(u"?o=");
    if (query < 0)
        return QString();
    const QStringView encoded = link.left(query);
    link = link.mid(query + 3);
    const qsizetype digits = linkNumberLength(link);
    if (digits == 0 || !link.mid(digits).startsWith(tail))
        return QString();
    const QString name = QUrl::fromPercentEncoding(encoded.toUtf8());
    if (QLatin1String(QUrl::toPercentEncoding(name)) != encoded)
        return QString();
    if (!name.endsWith(QStringLiteral(".png")) || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QString();
    return name;
}

namespace {
// The folder of an absolute path: what comes before its last "/", or "/" itself.
QString folderOf(const QString& absolutePath) {
    const qsizetype slash = absolutePath.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : absolutePath.left(slash);
}
} // namespace

QString SavedPictureName(const QString& pagePath, const QString& chartTemplate) {
    // Every path here is an absolute path of the file system joined with "/" (platform::PathIn): Qt's
    // file classes would take a picture name such as ":c.png" for a path into the program's resources,
    // which never exists, while the write that follows puts it in the working folder.
    const QString page = platform::AbsolutePath(pagePath);
    const QString folder = folderOf(page);
    const QString fileName = page.mid(page.lastIndexOf(QLatin1Char('/')) + 1);
    // The folder that the page being replaced lies in, where it finds its picture; the page's own folder
    // unless `pagePath` is a symbolic link to a page elsewhere.
    QString pageFolder = folder;
    QString replaced;
    // Only a plain file is read, through the reader that refuses anything else before and after its open
    // (a named pipe put there after a check would make an open wait for a writer). Only its beginning: our
    // pages link their picture near the top, and the file may be anything the user chose.
    const QFileInfo pageFile(page);
    if (!platform::HoldsNul(page) && pageFile.isFile()) {
        const QString realPage = pageFile.canonicalFilePath();
        if (!realPage.isEmpty())
            pageFolder = folderOf(realPage);
        if (const platform::PlainFile::Result head = platform::PlainFile::ReadBeginning(page, PageHeadBytes))
            replaced = LinkedPicture(QString::fromUtf8(head.bytes), chartTemplate);
    }

    // isSymLink() also sees a link whose target is missing, which exists() does not.
    const auto unused = [](const QFileInfo& entry) { return !entry.exists() && !entry.isSymLink(); };
    const QString derived = PictureName(fileName);
    const QString stem = derived.chopped(4); // without ".png"
    for (qint64 n = 0;; ++n) {
        const QString candidate =
            n == 0 ? derived : stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".png");
        const QFileInfo entry(platform::PathIn(folder, candidate));
        const QFileInfo shown(platform::PathIn(pageFolder, candidate));
        if (unused(entry) && unused(shown))
            return candidate;
        // The replaced page's own picture, while it is a plain file (a write to a link would go through
        // to the file it points to) and the file the page shows where it lies.
        if (candidate == replaced && entry.isFile() && !entry.isSymLink() &&
            platform::WholeFile::SameFile(entry.filePath(), shown.filePath()))
            return candidate;
    }
}

QString PicturePath(const QString& pagePath, const QString& pictureName) {
    return platform::PathIn(folderOf(platform::AbsolutePath(pagePath)), pictureName);
}

} // namespace ChartFiles
