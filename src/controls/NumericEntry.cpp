#include "controls/NumericEntry.h"

#include <algorithm>

namespace NumericEntry {

namespace {
bool IsAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
} // namespace

bool AcceptsKey(const QString& key, const QString& text, const QString& selected) {
    if (key.isEmpty())
        return true; // a key without a character (such as an arrow) is a control key
    const QChar c = key.front();
    if (c.unicode() < 32 || IsAsciiDigit(c))
        return true;
    if (c == QLatin1Char('.'))
        return !text.contains(QLatin1Char('.')) || selected.contains(QLatin1Char('.'));
    return false;
}

QString RemoveNonNumeric(const QString& s) {
    QString result;
    result.reserve(s.size());
    bool pointSeen = false;
    for (const QChar c : s) {
        if (IsAsciiDigit(c)) {
            result.append(c);
        } else if (c == QLatin1Char('.') && !pointSeen) {
            pointSeen = true;
            result.append(c);
        }
    }
    return result;
}

int CaretAfterClean(const QString& text, const QString& cleaned, int caret) {
    const int p = std::clamp(caret, 0, static_cast<int>(text.size()));
    if (text.left(p) != cleaned.left(p))
        return std::max(0, p + static_cast<int>(cleaned.size()) - static_cast<int>(text.size()));
    return p;
}

} // namespace NumericEntry
