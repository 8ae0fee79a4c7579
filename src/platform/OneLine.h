#pragma once

#include <QString>

// One-line text boxes hold one line: the user's text enters them with each line break as a space.
namespace platform {

inline bool IsLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

inline bool HasLineBreak(const QString& text) {
    for (const QChar c : text) {
        if (IsLineBreak(c))
            return true;
    }
    return false;
}

// `text` as one line: each line break (CR, LF, CR LF, U+2028, U+2029) becomes one space.
inline QString OneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) {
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
