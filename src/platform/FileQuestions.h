#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The program's questions for a file: which file to open, which to save to. They are asked through an
// installed handler, which answers them: the real file dialog (FileDialogWidget.h, the widget itself), or a
// test's script. Windows ask here and never see the widget.
namespace platform {

struct FileDialogCall {
    bool save = false;
    QString filter;        // Qt filter text, entries separated by ";;"
    QString startFolder;   // folder the dialog opens in; empty for the dialog's own choice
    QString suggestedName; // save dialogs: the name proposed to the user
    QString defaultSuffix; // save dialogs: appended through the dialog to a name without a suffix
    // Save dialogs: when set, a chosen name that ends in none of these (ignoring case, e.g. ".moa") gets
    // "." + defaultSuffix appended through the dialog too, so that it asks about replacing the file that
    // will really be written.
    QStringList keptEndings;
};

// Both ask through the installed handler (SetFileDialogHandler) and answer an absolute path of the file
// system (a relative answer lies in the working folder, where the system reads it; a name beginning with
// ":" is a file's like any other). An answer that names a folder counts as a cancelled dialog. In both, a
// name that Qt puts in the name box from the folder's list or a completion is that entry's, whatever it
// holds; what the user types, pastes or drops there is one line, and so is, when the name is accepted,
// every part of its path that names no existing entry (for a save, the file with its ending): no file or
// folder is made under a name holding a line break or a control character. The list's New Folder and
// Rename editors hold one line too. Listing a folder opens none of its files.
//
// Asks for an existing file; the name box holds one name, double quotes and all, in the folder the dialog
// shows, as in a save dialog. A typed name of a folder opens it in the dialog; a name that no entry has
// keeps the dialog open and says why ("File not found", or the system's reason, such as a folder the user
// may not search); an entry is answered, a symbolic link whatever it points to. An empty result means the
// user cancelled.
QString GetOpenFileName(const QString& filter, const QString& startFolder = QString());
// Asks for a file to write; the name box holds one name, double quotes and all (no save dialog takes
// several files). The dialog appends defaultSuffix to a name without one (with keptEndings, to a name
// ending in none of them; to "x." as "x.htm") and confirms replacing that existing file. A typed name
// of a folder, relative to the folder the dialog shows or absolute, opens that folder in the dialog, and a
// name ending in "/" is never a file's; "~" and "~user" begin in the home folder and in that user's; a name
// beginning with ":", typed or suggested, is a name in the folder shown like any other. A
// name too long for its folder is refused with a message. An empty result means the user cancelled.
QString GetSaveFileName(const QString& filter, const QString& startFolder, const QString& suggestedName,
                        const QString& defaultSuffix, const QStringList& keptEndings = {});

using FileDialogHandler = std::function<QString(const FileDialogCall&)>;
// Installed by the widgets library (real dialogs) or by tests (scripted answers). Returns the previous.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

} // namespace platform
