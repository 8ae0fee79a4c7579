#pragma once

#include <QByteArray>
#include <QString>

// Writing a file whole or not at all. The bytes go to a new file in the target's folder; only when every
// write and the flush to the disk have succeeded is it renamed over the target, and the folder is then
// synced so that the rename survives a power cut. Any failure before the rename leaves an existing target
// exactly as it was and nothing else behind. A folder that fails to sync after the rename is reported as
// well: the new file is in place, but the disk has reported an error.
//
// The new file is written unnamed (O_TMPFILE) where the file system offers it and gets a short temporary
// name only once its bytes are on the disk, just before the rename: a write ended halfway (a kill, a
// crash) leaves nothing. Elsewhere it is written under the short temporary name from the start. The
// temporary name does not grow with the target's, so any name the file system accepts can be written.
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

// Writes `bytes` to `path` whole or not at all. A relative `path` lies in the working folder, one beginning
// with ":" too (platform::AbsolutePath). A symbolic link at `path` is followed: the file it
// points to is replaced and the link stays; a link's text that is not absolute is read from the folder the
// link really lies in, as the system reads it. An existing file that this process may not write (a file
// the user made read-only, a file on a read-only file system) is refused with the system's reason for it
// (EACCES, EROFS, EPERM, ...) and left as it is, whatever its folder allows. A path holding U+0000
// (platform::HoldsNul) is refused (EINVAL, with a message saying so) and nothing is written: it is never
// cut at that character.
Result Write(const QString& path, const QByteArray& bytes, Access access);

// True when `path` and `other` name one file, however they are spelt: when both exist, the same device
// and inode (a symbolic link, ".." in a path and a hard link all count); otherwise the same file name in
// the same existing folder once symbolic links are followed as Write follows them.
bool SameFile(const QString& path, const QString& other);

// True when `fileName` is a temporary file that a write to a file named `targetName` may have left in
// the target's folder: the short name ".velantry-save-" followed by six ASCII letters or digits that
// every write uses (it names no target), or the name earlier versions used beside the target,
// "." + targetName + ".velantry-save-" and six ASCII letters or digits. Hidden, and with the program's
// name in it, so that no one's own copy of a file looks like either.
bool IsTemporaryOf(const QString& fileName, const QString& targetName);

} // namespace platform::WholeFile
