/*
 * Text helpers for filling HTML templates. ReplaceFirst edits one marker in place. FormatText
 * chains escaping, line breaks and double blanks in that order, so the "<br>" and "&nbsp;" added
 * by the later steps are not escaped themselves.
 */
#include "pages/ReportText.h"

namespace ReportText {

bool ReplaceFirst(QString& text, QStringView marker, QStringView replacement) {
    // An empty marker would be found at position 0, and the replacement would be inserted at the
    // start, so it is refused.
    if (marker.isEmpty())
        return false;
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return false;
    text.replace(at, marker.size(), replacement.toString());
    return true;
}

QString EscapeHtml(QStringView text) {
    QString out;
    // The extra eighth is a guess at the room the character references need.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString LineBreaks(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += u"<br>";
            // The LF of a CR LF pair is skipped so the pair gives one "<br>": "a\r\nb" gives
            // "a<br>b", while "a\n\rb" gives two.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u"<br>";
        } else {
            out += c;
        }
    }
    return out;
}

QString KeepDoubleBlanks(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For example, three blanks give "&nbsp;&nbsp;" followed by one plain blank.
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') {
            out += u"&nbsp;&nbsp;";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString FormatText(QStringView text) {
    return KeepDoubleBlanks(LineBreaks(EscapeHtml(text)));
}

} // namespace ReportText
