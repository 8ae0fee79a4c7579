#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

// Reading a file the user named without ever waiting, reading without end or filling the memory.
//
// Only a plain file is read (a symbolic link is followed to what it points to). A named pipe would make
// the open wait for a writer, and a device (/dev/zero) or a growing pipe would be read forever, so
// anything else is refused before it is opened. The name is checked first, so that nothing else is ever
// opened; the file is then opened without waiting (O_NONBLOCK) and the opened file checked again, so that
// a file swapped for a pipe between the check and the open is refused too.
//
// A reader states how large its files can be and how they begin: a larger file is refused before anything
// is read or allocated, and every file's first bytes are shown to the reader before room is made for the
// rest: one whose beginning is not what the reader's files begin with is refused after those bytes,
// whatever its size. At most the size the opened file had, plus ReadSlack, is read: a file that keeps
// growing is refused once it has grown past that.
//
//     const PlainFile::Result read = PlainFile::Read(path, {.largest = 1 << 30, .headBytes = 256,
//         .beginsRight = [](QByteArrayView head, bool whole) { return whole || head.startsWith("7"); }});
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
    Read,        // `bytes` holds the whole file (or, for ReadBeginning, its beginning)
    NotPlain,    // `kind` says what the name is instead; nothing was read
    CannotOpen,  // the system's reason in `error` and `reason`
    CannotRead,  // opened, but a read failed: the system's reason in `error` and `reason`
    KeptGrowing, // the file grew by more than ReadSlack while it was read
    TooLarge,    // the file is larger than the reader's `largest` (or grew past it while it was read)
    NotOfItsKind // the file's first bytes are not what the reader's files begin with
};

struct Result {
    Outcome outcome = Outcome::CannotOpen;
    Kind kind = Kind::Plain;
    QByteArray bytes;
    int error = 0;  // errno of a failed open or read
    QString reason; // the system's text for it

    explicit operator bool() const { return outcome == Outcome::Read; }
};

// How much more than the size the opened file reported is read before the file counts as one that keeps
// growing. Files of the system's information folders (/proc) report the size 0 and hold a little.
inline constexpr qint64 ReadSlack = qint64(1) << 20;

// What a reader takes.
struct Rules {
    // The largest file it reads, in bytes: a file reported larger is refused before anything is read, and
    // one that grows past it while it is read is refused too.
    qint64 largest = 0;
    // How many bytes of the file's beginning `beginsRight` is shown before the rest is read.
    qsizetype headBytes = 0;
    // Whether `head`, the file's first `headBytes` bytes, begins as the reader's files do. `whole` is true
    // when the file held no more than that: `head` is then the whole file. Every read asks it: it must be
    // set.
    std::function<bool(QByteArrayView head, bool whole)> beginsRight;
};

// Reads the file at `absolutePath`, an absolute path of the file system without U+0000 (platform::
// AbsolutePath, platform::HoldsNul: this function does not check either), by the reader's rules.
Result Read(const QString& absolutePath, const Rules& rules);

// Reads at most the first `bytes` bytes of the plain file at `absolutePath` (as Read checks it): for a
// look at a file's beginning, whatever its size.
Result ReadBeginning(const QString& absolutePath, qsizetype bytes);

// Whether a name is in use, as the system answers for the name itself (lstat: a symbolic link is an entry
// of its own, whatever it points to).
enum class Presence {
    Absent,     // no entry of that name, in a folder that was reached
    Present,    // an entry of that name exists (a link whose target is missing among them)
    Unreachable // the system could not tell: the folder cannot be searched, reached or read
};
struct Entry {
    Presence presence = Presence::Unreachable;
    int error = 0;           // for Unreachable: the system's error number
    QString reason;          // and its text
    QString unreachedFolder; // for Unreachable, when the name's own folder could not be reached: that folder
};
// "No entry of that name" only when the system says so for the name and its folder is a folder it
// reaches; a folder whose link points nowhere, or that may not be searched, leaves the name unreachable.
Entry Look(const QString& absolutePath);
// What the name leads to, as the system answers for it with a symbolic link followed (stat): its kind, or
// nothing when the system cannot tell (a link whose target is missing or cannot be reached, a folder on
// the way that may not be searched).
std::optional<Kind> KindOf(const QString& absolutePath);

} // namespace platform::PlainFile
