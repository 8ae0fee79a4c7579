#pragma once

#include <QString>

// The one text comparison of the program: every test of two texts for order or equality (client and
// test matching, name ordering) goes through it. Texts are ordered ignoring letter case first, so that
// "adams" stands beside "Adams"; texts that differ only in case are ordered by case and are not equal,
// so that no import ever treats two different texts as the same.
namespace CompareText {

// Below zero when a comes first, zero when equal, above zero when b comes first.
int Compare(const QString& a, const QString& b);
inline bool Equal(const QString& a, const QString& b) {
    return Compare(a, b) == 0;
}
// True exactly when a sorts strictly before b; equal texts give false.
inline bool IsAFirstAlphabetically(const QString& a, const QString& b) {
    return Compare(a, b) < 0;
}

} // namespace CompareText
