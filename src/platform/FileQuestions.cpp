#include "platform/FileQuestions.h"

#include "platform/FilePath.h"

#include <QFileInfo>
#include <utility>

namespace platform {

namespace {
FileDialogHandler& handlerSlot() {
    static FileDialogHandler handler;
    return handler;
}
QString run(const FileDialogCall& call) {
    // Without a window system there is nobody to ask: that is a cancelled dialog.
    const QString answer = handlerSlot() ? handlerSlot()(call) : QString();
    if (answer.isEmpty())
        return QString();
    // The answer as a path of the file system, whatever its name begins with: Qt's file classes would take
    // ":x" for a place in the program's resources, where the system reads a file in the working folder.
    const QString path = AbsolutePath(answer);
    // A folder is no file to read or write, and a caller adding a file ending to it would name a file
    // beside it that nobody chose: that is a cancelled dialog too. A path holding U+0000 names no folder
    // (Qt's file classes refuse to look it up); the reader or writer it reaches refuses it and says why.
    return !HoldsNul(path) && QFileInfo(path).isDir() ? QString() : path;
}
} // namespace

QString GetOpenFileName(const QString& filter, const QString& startFolder) {
    return run(FileDialogCall{false, filter, startFolder, QString(), QString(), {}});
}

QString GetSaveFileName(const QString& filter, const QString& startFolder, const QString& suggestedName,
                        const QString& defaultSuffix, const QStringList& keptEndings) {
    return run(FileDialogCall{true, filter, startFolder, suggestedName, defaultSuffix, keptEndings});
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    return std::exchange(handlerSlot(), std::move(handler));
}

} // namespace platform
