#include "chart/ChartFiles.h"

#include "pages/ReportText.h"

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

QString LinkedPicture(const QString& page) {
    static const QString tag = QStringLiteral("<img src='");
    const qsizetype start = page.indexOf(tag);
    if (start < 0)
        return QString();
    const qsizetype from = start + tag.size();
    const qsizetype end = page.indexOf(QLatin1Char('\''), from);
    const QStringView link = QStringView(page).mid(from, end < 0 ? -1 : end - from);
    const qsizetype query = link.indexOf(QLatin1Char('?'));
    if (query < 0 || !link.mid(query).startsWith(u"?o="))
        return QString();
    const QString name = QUrl::fromPercentEncoding(link.left(query).toUtf8());
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QString();
    return name;
}

QString SavedPictureName(const QString& pagePath) {
    const QFileInfo pageFile(pagePath);
    const QDir folder = pageFile.dir();
    QString replaced;
    // Only a plain file is read: opening a named pipe would wait for a writer.
    QFile old(pagePath);
    if (pageFile.isFile() && old.open(QIODevice::ReadOnly))
        replaced = LinkedPicture(QString::fromUtf8(old.readAll()));

    const QString derived = PictureName(pageFile.fileName());
    const QString stem = derived.chopped(4); // without ".png"
    for (qint64 n = 0;; ++n) {
        const QString candidate =
            n == 0 ? derived : stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".png");
        // isSymLink() also sees a link whose target is missing, which exists() does not.
        const QFileInfo entry(folder.filePath(candidate));
        if (!entry.exists() && !entry.isSymLink())
            return candidate;
        // The replaced page's own picture, while it is a plain file: a link would be written through to
        // the file it points to.
        if (candidate == replaced && entry.isFile() && !entry.isSymLink())
            return candidate;
    }
}

} // namespace ChartFiles
