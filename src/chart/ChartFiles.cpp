#include "chart/ChartFiles.h"

#include "pages/ReportFiles.h"
#include "pages/ReportText.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace ChartFiles {

QString SuggestedName(const QString& subjectName, const std::optional<QDateTime>& date) {
    const QString day = date && date->isValid() ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return QStringLiteral("Chart for ") + subjectName + QStringLiteral(" (") + day + QStringLiteral(").html");
}

namespace {
// Lengths and cuts count characters (code points), so a cut never splits one.
qsizetype length(const QString& text) {
    return text.toUcs4().size();
}
QString firstAndLast(const QString& text, qsizetype count) {
    const QList<uint> chars = text.toUcs4();
    const auto first = chars.mid(0, count);
    const auto last = chars.mid(chars.size() - count);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(first.constData()), first.size()) +
           QLatin1Char('_') +
           QString::fromUcs4(reinterpret_cast<const char32_t*>(last.constData()), last.size());
}
} // namespace

QString PictureName(const QString& pageFileName) {
    QString name = pageFileName;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // The character before the suffix (normally its point) goes too.
    if (name.endsWith(QStringLiteral("html"), Qt::CaseInsensitive))
        name.chop(5);
    else if (name.endsWith(QStringLiteral("htm"), Qt::CaseInsensitive))
        name.chop(4);

    constexpr qsizetype kLong = 28;
    const auto shortening = [&name](auto step) {
        if (length(name) < kLong)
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
    if (length(name) >= kLong)
        name = firstAndLast(name, 13);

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

QString SavedPictureName(const QString& pagePath, const QString& chartTemplate) {
    const QFileInfo pageFile(pagePath);
    const QDir folder = pageFile.dir();
    // The folder that the page being replaced lies in, where it finds its picture; the page's own folder
    // unless `pagePath` is a symbolic link to a page elsewhere.
    QDir pageFolder = folder;
    QString replaced;
    // Only a plain file is read: opening a named pipe would wait for a writer. Only its beginning: our
    // pages link their picture near the top, and the file may be anything the user chose.
    if (pageFile.isFile()) {
        const QString realPage = pageFile.canonicalFilePath();
        if (!realPage.isEmpty())
            pageFolder = QFileInfo(realPage).dir();
        QFile old(pagePath);
        if (old.open(QIODevice::ReadOnly))
            replaced = LinkedPicture(QString::fromUtf8(old.read(PageHeadBytes)), chartTemplate);
    }

    // isSymLink() also sees a link whose target is missing, which exists() does not.
    const auto unused = [](const QFileInfo& entry) { return !entry.exists() && !entry.isSymLink(); };
    const QString derived = PictureName(pageFile.fileName());
    const QString stem = derived.chopped(4); // without ".png"
    for (qint64 n = 0;; ++n) {
        const QString candidate =
            n == 0 ? derived : stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".png");
        const QFileInfo entry(folder.filePath(candidate));
        const QFileInfo shown(pageFolder.filePath(candidate));
        if (unused(entry) && unused(shown))
            return candidate;
        // The replaced page's own picture, while it is a plain file (a write to a link would go through
        // to the file it points to) and the file the page shows where it lies.
        if (candidate == replaced && entry.isFile() && !entry.isSymLink() &&
            platform::WholeFile::SameFile(entry.filePath(), shown.filePath()))
            return candidate;
    }
}

} // namespace ChartFiles
