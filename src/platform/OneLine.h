#pragma once

#include <QString>

// One-line text boxes and names hold one line of printable text: the user's text enters them with each
// line break and each control character as a space.
namespace platform {

inline bool IsLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// A control character: U+0000-U+001F (tab, CR and LF among them), DEL and U+0080-U+009F (U+0085, the next
// line, among them). The system reads a file name only up to a U+0000; the others show as nothing, or as
// boxes, in a name.
inline bool IsControl(QChar c) {
    const char16_t code = c.unicode();
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

// True for a character that OneLine turns into a space.
inline bool IsBreakOrControl(QChar c) {
    return IsLineBreak(c) || IsControl(c);
}

// True when `text` holds a line break or a control character: OneLine would change it.
inline bool NeedsOneLine(const QString& text) {
    for (const QChar c : text) {
        if (IsBreakOrControl(c))
            return true;
    }
    return false;
}

// The length of the break or control character at `text[i]`, read backwards from `i`: 2 for the LF of
// a CR LF, 1 otherwise.
inline qsizetype BreakEndingAt(const QString& text, qsizetype i) {
    return text[i] == QLatin1Char('\n') && i > 0 && text[i - 1] == QLatin1Char('\r') ? 2 : 1;
}

// `text` as one line: each line break (CR, LF, CR LF, U+2028, U+2029) and each other control character
// becomes one space.
inline QString OneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsBreakOrControl(text[i])) {
            line += text[i];
            continue;
        }
        // CR LF is one break.
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        line += QLatin1Char(' ');
    }
    return line;
}

} // namespace platform
