#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The chart window's files: its templates, its temporary page, and the names and link of a chart page
// saved as HTML with its picture beside it. The temporary picture "QZChart.png" belongs to ChartPage.h.
//
// A saved page's picture never replaces a file of the user's: it goes under the name derived from the
// page's name (PictureName) when no file of that name is in the page's folder, and otherwise under the
// first free name "stem-1.png", "stem-2.png", ... (SavedPictureName). The one picture it may replace is
// the one that the page being replaced links, so a page saved again over itself replaces its own picture.
namespace ChartFiles {

inline const QString ChartTemplate = QStringLiteral("Velantry Chart Printout.htm");
inline const QString TestsTemplate = QStringLiteral("Velantry Chart Printout Single Tests.htm");
inline const QString TemporaryPage = QStringLiteral("QZChart.htm");
// The chart template's body tag; a saved page has "<body>" in its place.
inline const QString BodyTag = QStringLiteral(
    "<body oncontextmenu='return false' onselectstart='return false' onmousedown='return false' "
    "ondragstart='return false' onload='//<!-- PRINTNOW -->'>");

// "Chart for " + the name as the chart's header shows it + " (" + the foremost test's date as
// year-month-day + ").html"; the date part is empty for a test without a date.
QString SuggestedName(const QString& subjectName, const std::optional<QDateTime>& date);

// The picture's file name for a page saved under `pageFileName` (a file name, no folder): blanks become
// "_"; a name ending in "html" loses 5 characters, one ending in "htm" 4 (any letter case); a name of 28
// characters or more is then shortened step by step until it is shorter (lower case; then without ",";
// without "(" and ")"; without "-"; "Chart_for_" as "Chart_"; without "_"; finally its first 13
// characters, "_" and its last 13). An empty name becomes "chart". ".png" is appended.
QString PictureName(const QString& pageFileName);

// The saved page's copy with its picture link pointing at `pictureName` beside it: the first
// "<img src='QZChart.png" becomes "<img src='" + the percent-encoded picture name; what followed the
// temporary name (the "?o=" number and the rest of the tag) stays.
QString LinkPicture(QString page, const QString& pictureName);

// The picture that a chart page saved by this program links: the name in the page's first "<img src='"
// link when that link is a name followed by "?o=" (the number that makes a browser load the picture
// afresh), percent-decoded. Empty when the page has no such link, or when the name is not a plain file
// name in the page's folder (empty, "." or "..", or with a "/" in it).
QString LinkedPicture(const QString& page);

// The file name under which the picture of a page written to `pagePath` goes beside it. The candidates
// are the derived name PictureName(file name of `pagePath`) = stem + ".png", then stem + "-1.png",
// stem + "-2.png", ...; the first one is taken that names no entry of the page's folder (no file,
// folder or symbolic link, also a dangling one), or that is the picture which the page now at
// `pagePath` links (LinkedPicture of its text, the page that the save replaces) while it is a plain file
// there. A file at `pagePath` that cannot be read, or is not a chart page of ours, gives no picture the
// right to be replaced.
QString SavedPictureName(const QString& pagePath);

} // namespace ChartFiles
