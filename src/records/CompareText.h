#pragma once

#include <QCollatorSortKey>
#include <QString>

// The one text comparison of the program: every test of two texts for order or equality (client and
// test matching, name ordering) goes through it. Texts are ordered as the user's language orders them
// (the collator of the user's locale: "Ólafsdóttir" stands among the O's, "adams" beside "Adams"); texts
// the collator holds equal are ordered by their code points, so that only identical texts are equal and
// no import ever treats two different texts as the same.
namespace CompareText {

// Below zero when a comes first, zero when equal, above zero when b comes first.
int Compare(const QString& a, const QString& b);
inline bool Equal(const QString& a, const QString& b) {
    return a == b;
}
// True exactly when a sorts strictly before b; equal texts give false.
inline bool IsAFirstAlphabetically(const QString& a, const QString& b) {
    return Compare(a, b) < 0;
}

// A text made ready for sorting many texts: the collator's key is made once per text, so a sort costs
// no more than a comparison of keys. Ordered exactly as Compare orders the texts.
class SortKey {
public:
    explicit SortKey(const QString& text);
    int compare(const SortKey& other) const;
    bool operator<(const SortKey& other) const { return compare(other) < 0; }
    const QString& text() const { return mText; }

private:
    QString mText;
    QCollatorSortKey mKey;
};

} // namespace CompareText
