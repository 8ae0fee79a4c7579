#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The chart window's files: its templates, its temporary page, and the names and link of a chart page
// saved as HTML with its picture beside it. The temporary picture "QZChart.png" belongs to ChartPage.h.
//
// A saved page's picture never replaces a file of the user's: it goes beside the name the page was saved
// under, under the name derived from the page's name (PictureName) when that name is free, and otherwise
// under the first free name "stem-1.png", "stem-2.png", ... (SavedPictureName). The one picture it may
// replace is the one that the page being replaced shows, and only when that page is surely a chart page
// of ours, so that a page saved again over itself replaces its own picture.
namespace ChartFiles {

inline const QString ChartTemplate = QStringLiteral("Velantry Chart Printout.htm");
inline const QString TestsTemplate = QStringLiteral("Velantry Chart Printout Single Tests.htm");
inline const QString TemporaryPage = QStringLiteral("QZChart.htm");
// The chart template's body tag; a saved page has "<body>" in its place.
inline const QString BodyTag = QStringLiteral(
    "<body oncontextmenu='return false' onselectstart='return false' onmousedown='return false' "
    "ondragstart='return false' onload='//<!-- PRINTNOW -->'>");

// "Chart for " + the name as the chart's header shows it + " (" + the foremost test's date as
// year-month-day + ").html"; the date part is empty for a test without a date. The save dialog is offered
// it through ReportFiles::SuggestedFileName, which turns a line break of the name into a blank and leaves
// out its format characters.
QString SuggestedName(const QString& subjectName, const std::optional<QDateTime>& date);

// The picture's file name for a page saved under `pageFileName` (a file name, no folder): its format
// characters are left out (platform::WithoutFormatCharacters), each line break becomes a blank
// (platform::OneLine), blanks become "_"; a name ending in "html" loses 5 characters, one
// ending in "htm" 4 (any letter case); a name of 28 characters or more is then shortened step by step until
// it is shorter (lower case; then without ","; without "(" and ")"; without "-"; "Chart_for_" as "Chart_";
// without "_"; finally its first 13 characters, "_" and its last 13). Lengths and cuts count characters,
// never UTF-16 units (ChartPicture::CharacterCount). An empty name becomes "chart". ".png" is appended.
QString PictureName(const QString& pageFileName);

// The saved page's copy with its picture link pointing at `pictureName` beside it: the first
// "<img src='QZChart.png" becomes "<img src='" + the percent-encoded picture name; what followed the
// temporary name (the "?o=" number and the rest of the tag) stays.
QString LinkPicture(QString page, const QString& pictureName);

// How much of a page SavedPictureName reads: a chart page of ours links its picture within its first
// few kilobytes (the chart template's head comes before it), so the rest of a long file is never read.
inline constexpr qint64 PageHeadBytes = 64 * 1024;

// The picture that `page` links when it is a chart page saved by this program from `chartTemplate`, the
// text of the chart template: the page begins with the template's text up to its image tag
// "<img src='QZChart.png", with "<body>" in place of the template's body tag (BodyTag), as Save as HTML
// writes it; then comes "<img src='", the percent-encoded picture name exactly as LinkPicture writes it,
// "?o=" and the page's link number (1 to 1000000, no leading zero), then the rest of the template's image
// tag up to its ">". The name is returned percent-decoded. Empty when the page is not such a page, or when
// the name is not a plain ".png" file name beside the page (no "/" or NUL in it). A template that places
// a marker before its image tag makes pages that are never recognised, which costs a free name, no file.
QString LinkedPicture(const QString& page, const QString& chartTemplate);

// The file name under which the picture of a page written to `pagePath` goes beside it, in the folder of
// `pagePath` also when that is a symbolic link to a page elsewhere: a browser that opens the page by the
// name it was saved under finds the picture from that name's folder. The candidates are the derived name
// PictureName(file name of `pagePath`) = stem + ".png", then stem + "-1.png", stem + "-2.png", ...; the first
// one is taken that
// - names no entry (no file, folder or symbolic link, also a dangling one) in the folder of `pagePath`,
//   nor in the folder of the page that a write to `pagePath` replaces, once symbolic links are followed
//   (the same folder unless `pagePath` is a link to a page elsewhere): a page opened from either place
//   then shows the new picture or none, never another file in its place; or
// - is the picture that the page now at `pagePath` links (LinkedPicture of its first PageHeadBytes bytes
//   and `chartTemplate`), while it is a plain file beside `pagePath` and the very file that the page
//   shows from its own folder. A picture of that name beside a link to a page elsewhere is someone
//   else's file.
// A file at `pagePath` that cannot be read, or is not a chart page of ours, gives no picture the right to
// be replaced.
QString SavedPictureName(const QString& pagePath, const QString& chartTemplate);

// The absolute path of the picture `pictureName` beside the page written to `pagePath`: the file of that
// name in the page's folder, also when the name begins with ":" or "~".
QString PicturePath(const QString& pagePath, const QString& pictureName);

} // namespace ChartFiles
