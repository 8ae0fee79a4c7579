#pragma once

#include <QByteArray>
#include <QString>

// Reading a file the user named, whole, without ever waiting or reading without end.
//
// Only a plain file is read (a symbolic link is followed to what it points to). A named pipe would make
// the open wait for a writer, and a device (/dev/zero) or a growing pipe would be read forever, so
// anything else is refused before it is opened. The name is checked first, so that nothing else is ever
// opened; the file is then opened without waiting (O_NONBLOCK) and the opened file checked again, so that
// a file swapped for a pipe between the check and the open is refused too. At most the size the opened
// file had, plus ReadSlack, is read: a file that keeps growing is refused once it has grown past that.
namespace platform::PlainFile {

// What a refused name turned out to be.
enum class Kind {
    Plain,
    Folder,
    NamedPipe,
    Device, // a character or block device
    Socket,
    Other,
};

enum class Outcome {
    Read,        // `bytes` holds the whole file
    NotPlain,    // `kind` says what the name is instead; nothing was read
    CannotOpen,  // the system's reason in `number` and `reason`
    CannotRead,  // opened, but a read failed: the system's reason in `number` and `reason`
    KeptGrowing, // the file grew by more than ReadSlack while it was read
};

struct Result {
    Outcome outcome = Outcome::CannotOpen;
    Kind kind = Kind::Plain;
    QByteArray bytes;
    int number = 0; // errno of a failed open or read
    QString reason; // the system's text for it

    explicit operator bool() const { return outcome == Outcome::Read; }
};

// How much more than the size the opened file reported is read before the file counts as one that keeps
// growing. Files of the system's information folders (/proc) report the size 0 and hold a little.
inline constexpr qint64 ReadSlack = qint64(1) << 20;

// Reads the file at `absolutePath`, an absolute path of the file system without U+0000 (platform::
// AbsolutePath, platform::HoldsNul: this function does not check either).
Result Read(const QString& absolutePath);

} // namespace platform::PlainFile
