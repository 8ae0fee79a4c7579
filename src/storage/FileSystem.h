#pragma once

#include "platform/PlainFile.h"
#include "records/Errors.h"
#include "records/SubjectData.h"
#include "records/TestData.h"
#include "storage/FileReader.h"
#include "storage/ValueFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The data file, the exchange files and the value file they are kept in.
namespace FileSystem {

// The folder "MOLA Data Zivezovu" in the user's application-data folder, the data file "SaveData.moa"
// in it, and "blank.htm" in the contents folder. Empty until GetAppDataItems has run.
inline QString AppDataFolder;
inline QString AppDataFile;
inline QString BlankHtmFile;

// The address that the failure messages name.
inline const QString SupportEmail = QStringLiteral("support@velantry.example");

// The folder that holds the data file: "MOLA Data Zivezovu" in the user's application-data folder. Empty
// when there is no application-data folder.
QString DataFolderPath();
// Locates (and creates, owner-only) the data folder and removes what interrupted saves left in it. On
// failure: message, Save_On_Exit cleared, and velantry::ExitProgram thrown. Runs once at start-up, after
// the single-instance guard, so no other save of ours can be under way.
void GetAppDataItems();
// Removes the temporary files that an ended save leaves in the data folder: ".velantry-save-XXXXXX", and
// ".SaveData.moa.velantry-save-XXXXXX" of earlier versions (platform::WholeFile::IsTemporaryOf); nothing
// else, so that the user's own copies stay.
void RemoveSaveLeftovers(const QString& folder);
// Loads the data file into Module1 (or the first-generation file, or a new data set written at once).
// Only a data file name that is not there, in a data folder that is, counts as no data file yet; one that
// cannot be reached, or is no plain file, ends the program, as any failure does. On failure: message,
// Save_On_Exit cleared, velantry::ExitProgram thrown; the file stays untouched and nothing is written.
void LoadDAT();
// Puts a data file's content into Module1: the preferences and the clients. First shows the content's
// date notice, if any (vbSupportLib::ShowDateNotice). When the content is a failure, shows the message
// for it naming `fileName` ("SaveData.moa" or "SaveData.dat"), clears Module1::Save_On_Exit and throws
// velantry::ExitProgram with `exitCode`; Module1 stays as it was.
void TakeDataFile(FileReader::Content&& content, const QString& fileName, int exitCode);
// Empty path: rewrites the data file (only while Module1::Save_On_Exit is set). A path: writes an
// all-data exchange file there. A failed write offers a Desktop copy; for an exchange file the question
// says that no partly written file was left and ends with the system's reason, a full disk's too.
// Returns whether the file (or, failing that, the Desktop copy) was written.
bool SaveDAT(const QString& path = QString());
// What follows the message about a file that could not be written, given the system's error number and
// text for the failure: nothing for a full disk or file size limit (ENOSPC, EDQUOT, EFBIG), which the
// messages already ask the user to mend; otherwise a blank line and "Further info: " with the reason.
QString FailureDetail(int number, const QString& reason);
// A new data set: no clients, the preferences of a new file; saved at once.
void MakeNewDAT();

// True when writing to `path` would replace the data file: the same file by any name (a symbolic link,
// ".." in the path, a hard link). False while the data file has not been located.
bool IsDataFile(const QString& path);
// Every export asks this of the file chosen for it: when `path` names the data file, shows the message
// that an export cannot be written over it and returns true; nothing may then be written or removed.
bool RefusedAsExport(const QString& path);

// The exchange files of chosen clients (Module1::tmpSubjectList) and of chosen tests
// (Module1::tmpTestList). On failure the message is shown and nothing is left at the path. Returns
// whether the file was written; a caller removes exported records only then.
bool ExportSubjectDAT(const QString& path);
bool ExportTestDAT(const QString& path);

// The bytes the writers above write, built in memory: Module1's data set as the data file (`exchange`
// false) or as an all-data exchange file (kind 0), and exchange files of chosen clients (kind 1) or tests
// (kind 2). Throw velantry::RuntimeError for a list that holds an empty entry.
QByteArray DataSetBytes(bool exchange);
QByteArray ClientsFileBytes(const std::vector<std::shared_ptr<SubjectData>>& clients);
QByteArray TestsFileBytes(const std::vector<std::shared_ptr<TestData>>& tests);

// Why a file was not read. `message()` says it in the program's words and names the file where that
// helps; for a file the system could not open or read, `reason()` and `number()` are the system's text
// and error number (errno) for it, otherwise empty and 0.
class FileNotRead : public velantry::RuntimeError {
public:
    explicit FileNotRead(const QString& message, const QString& reason = QString(), int number = 0)
        : velantry::RuntimeError(message, number), mReason(reason) {}
    const QString& reason() const { return mReason; }
    // A blank line and "Further info: " with the system's reason; empty when there is none.
    QString FurtherInfo() const;

private:
    QString mReason;
};

// The largest file that any reader of the program takes, in bytes. The program's own files are far
// smaller: a data set of 50,000 clients with 20 tests each takes about 130 MB.
inline constexpr qint64 LargestFile = qint64(1) << 30;

// A file whose first value is a version that its reader does not take: it was refused by its first bytes
// and nothing more of it was read. `version()` is that first value, as the reader's own read of the file
// would read it; the caller answers the file as it answers any file of that version. As a FileNotRead,
// its message names the file and its version.
class VersionNotTaken : public FileNotRead {
public:
    VersionNotTaken(const QString& message, double version) : FileNotRead(message), mVersion(version) {}
    double version() const { return mVersion; }

private:
    double mVersion;
};

// How the files a reader takes begin: they are value files (ValueFile) of one generation (first-generation
// files: Windows-1252 bytes) whose first value is their version, and `takes` says which versions the
// reader reads. `what` names those files for the user, with its article ("an exchange file of the
// program"). A reader cannot be described without `takes`: there is no other constructor, and an empty
// function is refused here (std::invalid_argument), before any file is read.
class Beginning {
public:
    using Versions = std::function<bool(double version)>;
    Beginning(bool firstGeneration, Versions takes, QString what);

    bool firstGeneration() const { return mFirstGeneration; }
    bool Takes(double version) const { return mTakes(version); }
    const QString& what() const { return mWhat; }

private:
    bool mFirstGeneration;
    Versions mTakes;
    QString mWhat;
};
// The beginning of the files of `format` (FileReader::Takes).
Beginning BeginningOf(FileReader::Format format);

// How many of a file's first bytes are looked at before the rest is read: far more than the version value
// that every file of the program begins with takes ("7" and its terminator for version 2.0).
inline constexpr qsizetype HeadBytes = 256;

// The whole file at the path, made absolute (platform::AbsolutePath: a name beginning with ":" is a file in
// the working folder), read for a reader whose files begin as `beginning` says. Only a plain file is read,
// a symbolic link followed: a folder, a named pipe, a device or a socket is refused at once, never opened
// to wait on or read without end (platform::PlainFile). A file larger than LargestFile is refused before
// anything of it is read. Every other file is looked at by its first HeadBytes bytes before room is made
// for the rest:
// - one whose first value is a version the reader does not take is refused with VersionNotTaken, whatever
//   its size: nothing but the whole file is ever returned;
// - one whose first value is a version the reader takes is read whole;
// - one that holds no more than those bytes, and no whole first value, is read whole: the reader's read of
//   it tells what is wrong with it;
// - anything else is refused: it does not begin as the reader's files do.
// Throws FileNotRead when the path is empty or holds U+0000 (the system would read another file), names no
// plain file, cannot be opened or read (with the system's reason), is too large, does not begin as the
// reader's files do, is of a version the reader does not take (VersionNotTaken), kept growing while it
// was read, or does not fit in memory.
QByteArray ReadFile(const QString& path, const Beginning& beginning);
// The content of the file at the path as a file of `format`: ReadFile with the format's beginning, then
// FileReader::Read; a file of a version the format does not take gives the content FileReader::Read gives
// for one (FileReader::OfUnknownVersion). Throws FileNotRead as ReadFile does for any other file not read.
FileReader::Content ReadContent(const QString& path, FileReader::Format format);
// The start-up's read of a data file (the data file with exit code 1, "SaveData.dat" with 0): its content,
// as ReadContent reads it. A file that was not read ends the program with `fileName`'s message saying
// why; what is wrong with a content that was read is the caller's (TakeDataFile).
FileReader::Content ReadAtStart(const QString& path, FileReader::Format format, const QString& fileName,
                                int exitCode);
// Why the name `path`, of which platform::PlainFile::Look said that it cannot be reached, was not read.
FileNotRead NotReached(const QString& path, const platform::PlainFile::Entry& entry);
// Ends the program at start with the message for a data file named `fileName` that was not read.
[[noreturn]] void EndNotRead(const QString& fileName, const FileNotRead& why, int exitCode);

// Writes the bytes to the path whole or not at all, readable by its owner alone: an existing file stays
// as it was when anything fails, and one the user may not write is refused. Throws velantry::RuntimeError
// with the system's message and error number on failure.
void WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace FileSystem
