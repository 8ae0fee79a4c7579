#include "chart/ChartFiles.h"

#include "pages/ReportText.h"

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

} // namespace ChartFiles
