#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

class QImage;

// The file side of the pages built from HTML templates (chart page, client printout, contact list): the
// template cache, the temporary pages, whole-or-nothing writes, and the text changes that printing and
// saving make to a page. The windows that show these pages build on ReportWindow (ReportWindow.h).
namespace ReportFiles {

// The print marker that every template carries in the onload attribute of its body tag, and the call
// that Print puts in its place.
inline constexpr QStringView PrintMarker = u"//<!-- PRINTNOW -->";
inline constexpr QStringView PrintCall = u"window.print();";
// The body tag of a saved page.
inline constexpr QStringView PlainBodyTag = u"<body>";

// The text of the template `fileName` in the "Resources" folder of the contents folder, read as UTF-8
// by the first call of the run and kept; std::nullopt when it could not be read (also kept: a file that
// appears later in the run is not read).
std::optional<QString> Template(const QString& fileName);
// Tests: forget every kept template.
void ForgetTemplates();
// The message that reports a missing template (shown with the stop icon and the title "Error").
QString MissingTemplateMessage(const QString& fileName);

// The path of `fileName` in this user's private temporary folder; empty when that folder cannot be had.
QString TemporaryPath(const QString& fileName);

// Writes the file whole or not at all (a failed write leaves an older file of that name as it was).
// True only when every byte reached the file.
bool WriteWhole(const QString& path, const QByteArray& bytes);
// The page text as UTF-8, nothing added.
bool WritePage(const QString& path, const QString& page);
// The picture as PNG.
bool WritePng(const QString& path, const QImage& picture);

// Print: the first print marker of the page becomes the print call. A page printed before has none
// left and stays as it is.
void ArmPrint(QString& page);
// The copy of a page that Save as HTML writes: the first print call is turned back into the marker,
// then the first occurrence of the template's body tag `bodyTag` becomes "<body>", so that the saved
// page neither prints when it is opened nor blocks selecting and the context menu.
QString SavedPage(QString page, QStringView bodyTag);

// A suggested file name that the save dialog can show: "/" (which would name a folder) becomes "-".
QString SuggestedFileName(QString name);
// True when the name ends in ".htm" or ".html", in any letter case.
bool HasPageSuffix(const QString& path);
// The file a chosen name is written to: the name itself when it has a page suffix, otherwise the name
// with ".htm" appended.
QString PageFilePath(const QString& chosen);

} // namespace ReportFiles
