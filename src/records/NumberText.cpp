/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which ignore the
 * locale. All writers share toText, and all parsers share fromText, which accepts a number only
 * when it spans the whole text. Rounded trims the output of Fixed, and LeadingNumber copies a
 * text's numeric prefix by hand before parsing it.
 */
#include "records/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace NumberText {

namespace {
template <typename T, typename... Args> QString toText(T value, Args... args) {
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, args...);
    // to_chars writes no terminator; result.ptr marks the end of its output, which is plain ASCII.
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data()));
}

template <typename T> std::optional<T> fromText(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars refuses a leading plus, so it is skipped here.
    if (begin != end && *begin == '+')
        ++begin;
    T value{};
    const auto result = std::from_chars(begin, end, value);
    // Rejects an empty text or a lone "+", trailing characters as in "12 ", and out-of-range
    // values.
    if (result.ec != std::errc() || result.ptr != end || begin == end)
        return std::nullopt;
    return value;
}
} // namespace

QString Shortest(double value) {
    return toText(value);
}
QString Shortest(float value) {
    return toText(value);
}

QString Plain(float value) {
    return toText(value, std::chars_format::fixed);
}

// Rounds the binary value, not its decimal text: 2.675 with 2 places gives "2.67", since the
// stored double lies just below 2.675.
QString Fixed(double value, int places) {
    return toText(value, std::chars_format::fixed, places);
}

QString Rounded(double value, int places) {
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = Fixed(value, places);
    if (text.contains(QLatin1Char('.'))) {
        // Zeros are trimmed only after a point, so "100" keeps its zeros; "2.50" becomes "2.5" and
        // "3.00" becomes "3".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative value rounds to "-0.00", which the trimming leaves as "-0".
    if (text == QStringLiteral("-0"))
        return QStringLiteral("0");
    return text;
}

std::optional<double> ParseDouble(const QString& text) {
    return fromText<double>(text);
}
std::optional<float> ParseFloat(const QString& text) {
    return fromText<float>(text);
}
std::optional<long long> ParseInteger(const QString& text) {
    return fromText<long long>(text);
}

double LeadingNumber(const QString& text) {
    // Leading blanks, an optional sign, digits with at most one point, an optional exponent.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::string number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        number += static_cast<char>(text[i++].toLatin1());
    bool digits = false;
    bool point = false;
    while (i < n) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        number += static_cast<char>(c.toLatin1());
        ++i;
    }
    if (!digits)
        return 0.0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exponent += static_cast<char>(text[j++].toLatin1());
        bool expDigits = false;
        while (j < n && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) {
            exponent += static_cast<char>(text[j++].toLatin1());
            expDigits = true;
        }
        // An exponent without digits is dropped, so "5e+" gives 5.
        if (expDigits)
            number += exponent;
    }
    double value = 0.0;
    const char* begin = number.c_str();
    if (*begin == '+')
        ++begin;
    std::from_chars(begin, number.c_str() + number.size(), value);
    return value;
}

} // namespace NumberText
