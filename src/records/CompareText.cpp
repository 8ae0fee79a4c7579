#include "records/CompareText.h"

#include <QCollator>
#include <QLocale>

namespace CompareText {

namespace {

// The collator of the user's locale (the default locale, which tests fix), made again only when the
// default locale changes.
const QCollator& collator() {
    static QLocale locale;
    static QCollator instance(locale);
    const QLocale current;
    if (current != locale) {
        locale = current;
        instance = QCollator(locale);
    }
    return instance;
}

// Code point order (UTF-16 order differs from it above U+FFFF).
int compareCodePoints(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Surrogates (U+D800 to U+DFFF) stand for code points above every unit of the basic plane.
        const auto rank = [](char16_t u) {
            return u >= 0xD800 && u <= 0xDFFF ? u + 0x2000 : u < 0xE000 ? u : u - 0x800;
        };
        return rank(x) < rank(y) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

int Compare(const QString& a, const QString& b) {
    if (a == b)
        return 0;
    const int collated = collator().compare(a, b);
    if (collated != 0)
        return collated < 0 ? -1 : 1;
    return compareCodePoints(a, b);
}

SortKey::SortKey(const QString& text) : mText(text), mKey(collator().sortKey(text)) {}

int SortKey::compare(const SortKey& other) const {
    const int collated = mKey.compare(other.mKey);
    if (collated != 0)
        return collated < 0 ? -1 : 1;
    return compareCodePoints(mText, other.mText);
}

} // namespace CompareText
