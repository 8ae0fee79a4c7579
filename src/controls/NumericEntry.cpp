#include "controls/NumericEntry.h"

#include <algorithm>
#include <vector>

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

// Whether the separator at `at` is followed by exactly three digits and then no further digit.
bool GroupFollows(const QString& s, qsizetype at) {
    qsizetype digits = 0;
    for (qsizetype i = at + 1; i < s.size() && IsAsciiDigit(s[i]); ++i)
        ++digits;
    return digits == 3;
}

// The index in s of the separator that is the decimal point (see RemoveNonNumeric), or -1.
qsizetype DecimalPointIndex(const QString& s) {
    qsizetype lastDigit = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (IsAsciiDigit(s[i]))
            lastDigit = i;
    }
    std::vector<qsizetype> separators; // those a digit follows
    qsizetype firstTrailing = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!IsDecimalSeparator(s[i]))
            continue;
        if (i < lastDigit)
            separators.push_back(i);
        else if (firstTrailing < 0)
            firstTrailing = i;
    }
    if (separators.empty())
        return firstTrailing;
    if (separators.size() == 1)
        return separators.front();

    const QChar lastKind = s[separators.back()];
    const auto ofLastKind = [&](qsizetype i) { return s[i] == lastKind; };
    const bool oneKind = std::all_of(separators.begin(), separators.end(), ofLastKind);
    const auto grouping = [&](QChar kind) {
        return std::all_of(separators.begin(), separators.end(),
                           [&](qsizetype i) { return s[i] != kind || GroupFollows(s, i); });
    };
    if (oneKind)
        return grouping(lastKind) ? -1 : separators.front();
    const QChar otherKind = lastKind == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    if (grouping(otherKind))
        return *std::find_if(separators.begin(), separators.end(), ofLastKind);
    return separators.front();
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
    const qsizetype point = DecimalPointIndex(s);
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (IsAsciiDigit(s[i]))
            result.append(s[i]);
        else if (i == point)
            result.append(QLatin1Char('.'));
    }
    return result;
}

int CaretAfterClean(const QString& text, int caret) {
    const qsizetype end = std::clamp<qsizetype>(caret, 0, text.size());
    const qsizetype point = DecimalPointIndex(text);
    int kept = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (IsAsciiDigit(text[i]) || i == point)
            ++kept;
    }
    return kept;
}

} // namespace NumericEntry
