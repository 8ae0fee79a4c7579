#pragma once

#include <QByteArray>
#include <QString>

// Writing a file whole or not at all. The bytes go to a new temporary file in the target's folder; only
// when every write, the flush to the disk and the close have succeeded is it renamed over the target,
// and the folder is then synced so that the rename survives a power cut. Any failure before the rename
// removes the temporary file and leaves an existing target exactly as it was. A folder that fails to sync
// after the rename is reported as well: the new file is in place, but the disk has reported an error.
//
// Every step is checked by hand instead of through QSaveFile: on the Qt we build with, QSaveFile::commit()
// reports success after a buffered write failed for lack of space and leaves an empty file behind.
namespace platform::WholeFile {

enum class Access {
    // The file is readable and writable by its owner alone (0600), whatever it was before.
    OwnerOnly,
    // An existing file keeps its permissions; a new one gets the default mode under the umask.
    KeepExisting,
};

struct Result {
    bool written = false;
    QString message; // the system's text for the failure; empty when written
    int number = 0;  // the system's error number (errno) of the failure; 0 when written or unknown

    explicit operator bool() const { return written; }
};

// Writes `bytes` to `path` whole or not at all. A symbolic link at `path` is followed: the file it
// points to is replaced and the link stays.
Result Write(const QString& path, const QByteArray& bytes, Access access);

// True when `path` and `other` name one file, however they are spelt: when both exist, the same device
// and inode (a symbolic link, ".." in a path and a hard link all count); otherwise the same file name in
// the same existing folder once symbolic links are followed as Write follows them.
bool SameFile(const QString& path, const QString& other);

// The temporary file of a write to a file named `targetName` is this prefix followed by six letters or
// digits: hidden, and with the program's name in it, so that no one's own copy of a file looks like it.
QString TemporaryPrefix(const QString& targetName);
// True when `fileName` is a temporary file of a write to a file named `targetName`.
bool IsTemporaryOf(const QString& fileName, const QString& targetName);

} // namespace platform::WholeFile
