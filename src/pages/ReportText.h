#pragma once

#include <QString>
#include <QStringView>

// Text rules shared by every page the program builds from an HTML template (the chart page, the client
// printout, the contact list).
//
// A template holds markers such as "<!-- QZNAME -->". A page is filled by replacing the markers one after
// another, each at its first occurrence only, on the page as built so far. Client and test texts go into
// the page through FormatText (or EscapeHtml for one-line values): escaping comes first, so an inserted
// text can never contain "<!--", "'" or any tag, and therefore never takes the place of a marker that is
// replaced after it, never closes an attribute and never adds markup or script to the page.
//
//     QString page = templateText;
//     ReportText::ReplaceFirst(page, u"<!-- QZNAME -->", ReportText::EscapeHtml(client.FullName()));
//     ReportText::ReplaceFirst(page, u"<!-- QZNOTES -->", ReportText::FormatText(client.Notes));
namespace ReportText {

// Replaces the first occurrence of `marker` in `text` (letter case counts) and leaves any later one as it
// stands. Returns whether the marker was found. (QString::replace would replace every occurrence.)
bool ReplaceFirst(QString& text, QStringView marker, QStringView replacement);

// The text with &, <, >, " and ' written as character references, safe inside an element and inside a
// quoted attribute value.
QString EscapeHtml(QStringView text);

// Each line end (CR LF, a lone CR or a lone LF) becomes one "<br>".
QString LineBreaks(QStringView text);

// Every two blanks in a row become "&nbsp;&nbsp;", scanning from the left without overlap, so that a run
// of an odd number of blanks ends in one plain blank.
QString KeepDoubleBlanks(QStringView text);

// A client's or test's free text (notes, comments, temperature) as it goes into a page: escaped, then
// its line ends as "<br>", then its double blanks kept.
QString FormatText(QStringView text);

} // namespace ReportText
