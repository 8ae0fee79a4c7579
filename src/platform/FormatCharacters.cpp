/*
 * Copies text one code point at a time, dropping each one whose Unicode category is Cf.
 */
#include "platform/FormatCharacters.h"

#include <QChar>

namespace platform {

QString WithoutFormatCharacters(QStringView text) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate at the end, or one not followed by a low surrogate, is read alone; its
        // category is Other_Surrogate, so it is kept.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype units = pair ? 2 : 1;
        if (QChar::category(code) != QChar::Other_Format)
            kept += text.sliced(i, units);
        i += units;
    }
    return kept;
}

} // namespace platform
