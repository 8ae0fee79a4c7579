#pragma once

#include <QString>
#include <optional>

// Numbers as text, independent of the user's locale: the point is always the decimal separator.
namespace NumberText {

// Shortest text that reads back as exactly the same value ("0.1", "6.4", "1e+20", "nan", "inf").
QString Shortest(double value);
QString Shortest(float value);
// Shortest text that reads back as exactly the same Single, in plain decimal digits (100000, 0.0001),
// never with an exponent, which a numeric box's cleaning would turn into other digits.
QString Plain(float value);
// Fixed notation with exactly `places` decimals, rounded from the exact binary value.
QString Fixed(double value, int places);
// The text of a number returned by Module1::RoundTo: integer digits, and a point with the remaining
// decimals only when there are any, at most `places` of them. A zero never carries a minus sign.
QString Rounded(double value, int places);

// Whole text must be a number; std::nullopt otherwise. Accepts what Shortest writes.
std::optional<double> ParseDouble(const QString& text);
std::optional<float> ParseFloat(const QString& text);
std::optional<long long> ParseInteger(const QString& text);

// The decimal number at the start of a text (after leading blanks), 0 when there is none: "9:30" gives 9,
// "12abc" gives 12, "abc" gives 0.
double LeadingNumber(const QString& text);

} // namespace NumberText
