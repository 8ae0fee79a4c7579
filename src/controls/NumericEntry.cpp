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

// The kind of separator that stands for the decimal point in s: the kind of its last separator. A text
// holding both kinds ("1,234.5", "1.234,5") was written with grouping, and the kind that comes last is
// its decimal point; a text holding one kind only has that kind as its point. A full stop when s holds
// none.
QChar DecimalKind(const QString& s) {
    const auto last = std::find_if(s.rbegin(), s.rend(), IsDecimalSeparator);
    return last == s.rend() ? QLatin1Char('.') : *last;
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
    const QChar decimal = DecimalKind(s);
    QString result;
    result.reserve(s.size());
    bool pointSeen = false;
    for (const QChar c : s) {
        if (IsAsciiDigit(c)) {
            result.append(c);
        } else if (c == decimal && !pointSeen) {
            pointSeen = true;
            result.append(QLatin1Char('.'));
        }
    }
    return result;
}

int CaretAfterClean(const QString& text, const QString& cleaned, int caret) {
    const int p = std::clamp(caret, 0, static_cast<int>(text.size()));
    // A decimal comma the cleaning turned into the point was kept, not removed: it moves nothing. A
    // grouping comma was removed and is compared as it stands.
    QString before = text.left(p);
    if (DecimalKind(text) == QLatin1Char(','))
        before.replace(QLatin1Char(','), QLatin1Char('.'));
    if (before != cleaned.left(p))
        return std::max(0, p + static_cast<int>(cleaned.size()) - static_cast<int>(text.size()));
    return p;
}

} // namespace NumericEntry
