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

// The number of digits right before the character at `at`.
qsizetype DigitsBefore(const QString& s, qsizetype at) {
    qsizetype digits = 0;
    for (qsizetype i = at - 1; i >= 0 && IsAsciiDigit(s[i]); --i)
        ++digits;
    return digits;
}

// Whether the run of digits right before the character at `at` is zeros only ("0", "00"): no number
// written with grouping starts with a zero, so a separator after such a run is the decimal point.
bool ZerosBefore(const QString& s, qsizetype at) {
    const qsizetype digits = DigitsBefore(s, at);
    return digits > 0 && std::all_of(s.begin() + (at - digits), s.begin() + at,
                                     [](QChar c) { return c == QLatin1Char('0'); });
}

// How DecimalPointIndex reads a text.
struct Reading {
    // A digit follows the end of the text (the field's own digits after an inserted text).
    bool digitAfter = false;
    // Separators that no digit follows are dropped unless the text has no other: then the first of them
    // is the point (a typed point waiting for its digits).
    bool keepLoneTrailing = true;
    // A lone separator between a group of one to three digits (not zeros only) and one of exactly three
    // is read by this locale's grouping character; without one it is the point.
    const QLocale* locale = nullptr;
};

// The index in s of the separator that is the decimal point (see RemoveNonNumeric and CleanInsertion),
// or -1.
qsizetype DecimalPointIndex(const QString& s, const Reading& reading = {}) {
    qsizetype lastDigit = reading.digitAfter ? s.size() : -1;
    for (qsizetype i = 0; i < s.size() && !reading.digitAfter; ++i) {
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
        return reading.keepLoneTrailing ? firstTrailing : -1;
    if (separators.size() == 1) {
        const qsizetype at = separators.front();
        const qsizetype before = DigitsBefore(s, at);
        if (reading.locale && before >= 1 && before <= 3 && !ZerosBefore(s, at) && GroupFollows(s, at) &&
            reading.locale->groupSeparator() == QString(s[at]))
            return -1;
        return at;
    }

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

Edited CleanInsertion(const QString& text, int from, int to, const QString& inserted, bool typedKey,
                      const QLocale& locale) {
    from = static_cast<int>(std::clamp<qsizetype>(from, 0, text.size()));
    to = static_cast<int>(std::clamp<qsizetype>(to, from, text.size()));
    const QString left = text.left(from);
    const QString right = text.mid(to);

    QString kept;
    if (typedKey && inserted.size() == 1 && IsDecimalSeparator(inserted.front())) {
        kept = QStringLiteral(".");
    } else {
        Reading reading;
        reading.digitAfter = std::any_of(right.begin(), right.end(), IsAsciiDigit);
        reading.keepLoneTrailing = false;
        reading.locale = &locale;
        const qsizetype point = DecimalPointIndex(inserted, reading);
        for (qsizetype i = 0; i < inserted.size(); ++i) {
            if (IsAsciiDigit(inserted[i]))
                kept.append(inserted[i]);
            else if (i == point)
                kept.append(QLatin1Char('.'));
        }
    }

    Edited result{left + kept + right, static_cast<int>(left.size() + kept.size())};
    // The field's own point and an inserted one: the first stays.
    const qsizetype first = result.text.indexOf(QLatin1Char('.'));
    const qsizetype second = first < 0 ? -1 : result.text.indexOf(QLatin1Char('.'), first + 1);
    if (second >= 0) {
        result.text.remove(second, 1);
        if (second < result.caret)
            --result.caret;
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
