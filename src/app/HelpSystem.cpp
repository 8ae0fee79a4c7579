/*
 * Finds the help folder under the program's contents folder and opens its pages in the system
 * browser. InitHelpFiles sets the shared HelpFolder at start-up and reports a missing folder or
 * index page. LaunchHelpFile finds the folder itself when HelpFolder is still empty, checks the
 * page name, and shows one message for any page it cannot open. The results of the message boxes
 * are stored in Module1's properties.
 */
#include "app/HelpSystem.h"

#include "platform/Desktop.h"
#include "platform/FilePath.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/Module1.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace HelpSystem {

namespace {

QString defaultHelpFolder() {
    const QString contents = platform::Paths::Get(platform::Paths::Location::Contents);
    // An empty contents path gives an empty folder, not "/Help", which would be an absolute path
    // at the file-system root.
    return contents.isEmpty() ? QString() : contents + QStringLiteral("/Help");
}

// Only a plain file name may be opened: no folder part, no "." or "..", so that a caller can never
// reach a file outside the help folder.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

bool InitHelpFiles() {
    HelpFolder = defaultHelpFolder();
    const QFileInfo folder(HelpFolder);
    // A path that exists but is a file counts as a missing folder.
    if (HelpFolder.isEmpty() || !folder.exists() || !folder.isDir()) {
        Module1::TMB =
            platform::MsgBox(QStringLiteral("Could not locate Help files. Please contact the developers."),
                             platform::IconStop, QStringLiteral("Error!"));
        return false;
    }
    // A missing index page is only reported, and true is still returned so the other pages can
    // open.
    if (!QFileInfo::exists(HelpFolder + QStringLiteral("/index.htm")))
        Module1::TMB = platform::MsgBox(
            QStringLiteral("Could not locate Help file index. Please contact the developers."),
            platform::IconStop, QStringLiteral("Error!"));
    return true;
}

void LaunchHelpFile(const QString& name) {
    // HelpFolder stays empty only when the contents folder is unknown, so the lookup is tried
    // again on each launch until it succeeds.
    if (HelpFolder.isEmpty())
        HelpFolder = defaultHelpFolder();
    if (!HelpFolder.isEmpty() && isPlainFileName(name)) {
        const QString path = platform::PathIn(HelpFolder, name);
        if (QFileInfo::exists(path)) {
            // absoluteFilePath keeps the file URL absolute even when HelpFolder is relative.
            platform::OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
            return;
        }
    }
    // No folder, a rejected name and a missing page all end here, with the requested name in the
    // message.
    Module1::tmpVar = platform::MsgBox(QStringLiteral("The help file '") + name +
                                           QStringLiteral("' was attempted to launch but could not be found. "
                                                          "You should consider reinstalling the software."),
                                       platform::IconExclamation, QStringLiteral("Error"));
}

} // namespace HelpSystem
