#pragma once

#include "platform/WholeFile.h"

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

// Why a temporary page could not be written when the private temporary folder cannot be had.
inline const QString NoTemporaryFolder =
    QStringLiteral("The program's temporary folder could not be created or made private.");
// What follows the message about a page that could not be written, given the system's error number and
// text for the failure: nothing for a full disk or file size limit (ENOSPC, EDQUOT, EFBIG), which the
// messages already ask the user to mend; otherwise a blank line and "Further info: " with the reason. The
// same as FileSystem::FailureDetail.
QString FailureDetail(int number, const QString& reason);

// The page text as UTF-8, nothing added, and the picture as PNG. Each is written whole or not at all: a
// failed write leaves an older file of that name as it was. Written only when every byte reached the
// file; a failed write carries the system's reason (none when there was no path or picture to write). An
// existing file keeps its permissions.
platform::WholeFile::Result WritePage(const QString& path, const QString& page);
platform::WholeFile::Result WritePng(const QString& path, const QImage& picture);

// Print: the first print marker of the page becomes the print call. A page printed before has none
// left and stays as it is.
void ArmPrint(QString& page);
// The copy of a page that Save as HTML writes: the first print call is turned back into the marker,
// then the first occurrence of the template's body tag `bodyTag` becomes "<body>", so that the saved
// page neither prints when it is opened nor blocks selecting and the context menu.
QString SavedPage(QString page, QStringView bodyTag);

// A suggested file name as the save dialog's one-line name box shows it: the format characters are left
// out (platform::WithoutFormatCharacters: invisible ones, and direction overrides that would show the
// name's end backwards), each line break (CR, LF, CR LF, U+2028, U+2029, as a stored client's name may
// hold one) and each other control character becomes one space, and "/" (which would name a folder)
// becomes "-". Every suggestion built from a client's name goes through it once on its way to the dialog,
// so the file written is the name the box showed; the client's record keeps its name as it was. The
// callers put the name into a text of their own, so a name of format characters only still suggests one.
QString SuggestedFileName(QString name);
// True when the name ends in ".htm" or ".html", in any letter case.
bool HasPageSuffix(const QString& path);
// The file a chosen name is written to: the name itself when it has a page suffix, otherwise the name
// with ".htm" appended.
QString PageFilePath(const QString& chosen);

} // namespace ReportFiles
