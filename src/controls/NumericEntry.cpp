#include "controls/NumericEntry.h"

#include <algorithm>

namespace NumericEntry {

namespace {
bool IsAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Desktops that write decimals with a comma have users who type them that way, whatever the locale the
// program itself runs in: a comma stands for the decimal point.
bool IsDecimalSeparator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool HoldsSeparator(const QString& s) {
    return std::any_of(s.begin(), s.end(), IsDecimalSeparator);
}
} // namespace

bool AcceptsKey(const QString& key, const QString& text, const QString& selected) {
    if (key.isEmpty())
        return true; // a key without a character (such as an arrow) is a control key
    const QChar c = key.front();
    if (c.unicode() < 32 || IsAsciiDigit(c))
        return true;
    if (IsDecimalSeparator(c))
        return !HoldsSeparator(text) || HoldsSeparator(selected);
    return false;
}

QString RemoveNonNumeric(const QString& s) {
    QString result;
    result.reserve(s.size());
    bool pointSeen = false;
    for (const QChar c : s) {
        if (IsAsciiDigit(c)) {
            result.append(c);
        } else if (IsDecimalSeparator(c) && !pointSeen) {
            pointSeen = true;
            result.append(QLatin1Char('.'));
        }
    }
    return result;
}

int CaretAfterClean(const QString& text, const QString& cleaned, int caret) {
    const int p = std::clamp(caret, 0, static_cast<int>(text.size()));
    // A comma the cleaning turned into the point was kept, not removed: it moves nothing.
    QString before = text.left(p);
    before.replace(QLatin1Char(','), QLatin1Char('.'));
    if (before != cleaned.left(p))
        return std::max(0, p + static_cast<int>(cleaned.size()) - static_cast<int>(text.size()));
    return p;
}

} // namespace NumericEntry
