#pragma once

#include "records/Errors.h"
#include "records/SubjectData.h"
#include "records/TestData.h"
#include "storage/ValueFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The data file, the exchange files and the value file they are kept in.
namespace FileSystem {

// The folder "MOLA Data Zivezovu" in the user's application-data folder, the data file "SaveData.moa"
// in it, and "blank.htm" in the contents folder. Empty until GetAppDataItems has run.
inline QString AppDataFolder;
inline QString AppDataFile;
inline QString BlankHtmFile;
// Version of the file being read (set by LoadDAT and by the import).
inline double FileVersion = 0;

// The value file being read and the one being built. Whoever reads a file puts its text here (see
// StartReading); whoever writes one clears DATWrite, adds the values and writes it out in one piece.
inline ValueFile::Reader DATRead;
inline ValueFile::Writer DATWrite;

// The address that the failure messages name.
inline const QString SupportEmail = QStringLiteral("support@velantry.example");

// Puts a file's bytes (UTF-8) into DATRead, to be read from its start.
void StartReading(const QByteArray& utf8);
// The next value of DATRead as text. Throws velantry::EndOfDataError when the text ends before a
// terminator; the caller decides what that means (the data file's load ends the program, an import
// reports it and goes on).
QString DataRead();
// Appends one value to DATWrite: a text, an integer, a Boolean, a float, a double or an answer.
template <typename T> void DataAdd(const T& value) {
    DATWrite.Add(value);
}
QString SimpleEncrypt(const QString& text, int shift);
QString SimpleDecrypt(const QString& text, int shift);
QString DateToString(const std::optional<QDateTime>& date);
std::optional<QDateTime> StringToDate(const QString& text);

// Record layouts over DATRead and DATWrite. ReadTest takes the form of the date from FileVersion (from
// 1.4 on the current date text, below it the old one). The readers throw velantry::EndOfDataError when
// the text runs out and velantry::RuntimeError for a value that cannot be (a count the rest of the file
// cannot hold, a questionnaire slot other than 0).
void WriteSubject(const SubjectData& s);
void WriteTest(const TestData& t);
std::shared_ptr<SubjectData> ReadSubject();
std::shared_ptr<TestData> ReadTest();
// The layouts of version 1.1: no questionnaire block, old skin-tone scale, tests with dropped values.
std::shared_ptr<SubjectData> ReadSubject1_1();
std::shared_ptr<TestData> ReadTest1_1();
// Everything after the version of a 1.0 data file: the count and the clients, into Module1::Subjects.
void LoadDATv1();
// A record count read from DATRead, checked against what is left to read: a negative count, or one the
// rest of the text cannot hold, throws velantry::RuntimeError. The client and test forms follow
// FileVersion (1.1 or later layouts).
qint64 ReadSubjectCount();
qint64 ReadTestCount();

// The data file's content could be read, but its version is none this program knows.
class UnknownVersionError : public velantry::RuntimeError {
public:
    explicit UnknownVersionError(double version)
        : RuntimeError(QStringLiteral("Unknown file version ") + ValueFile::TextOf(version)),
          mVersion(version) {}
    double version() const { return mVersion; }

private:
    double mVersion;
};

// Locates (and creates, owner-only) the data folder. On failure: message, Save_On_Exit cleared, and
// velantry::ExitProgram thrown.
void GetAppDataItems();
// Runs `read`, the load of the data file `fileName` ("SaveData.moa" or "SaveData.dat"). A failure shows
// the message for it naming that file, clears Module1::Save_On_Exit and throws velantry::ExitProgram with
// `exitCode`; an ExitProgram thrown by `read` passes through unchanged.
void LoadOrEnd(const QString& fileName, int exitCode, const std::function<void()>& read);
// Loads the data file into Module1 (or the first-generation file, or a new data set written at once).
// On failure: message, Save_On_Exit cleared, velantry::ExitProgram thrown; the file stays untouched.
void LoadDAT();
// Reads a data file's content into the preferences and Module1::Subjects. Throws
// velantry::EndOfDataError, UnknownVersionError or velantry::RuntimeError; the data set is replaced only
// when every client was read.
void ReadDataFile(const QByteArray& utf8);
// Empty path: rewrites the data file (only while Module1::Save_On_Exit is set). A path: writes an
// all-data exchange file there. A failed write offers a Desktop copy. Returns whether the file (or,
// failing that, the Desktop copy) was written.
bool SaveDAT(const QString& path = QString());
// A new data set: no clients, the preferences of a new file; saved at once.
void MakeNewDAT();

// The exchange files of chosen clients (Module1::tmpSubjectList) and of chosen tests
// (Module1::tmpTestList). On failure the message is shown and nothing is left at the path. Returns
// whether the file was written; a caller removes exported records only then.
bool ExportSubjectDAT(const QString& path);
bool ExportTestDAT(const QString& path);

// The whole content of the file at the path. Throws velantry::RuntimeError with the system's message when
// it cannot be opened or read.
QByteArray ReadWholeFile(const QString& path);
// Writes the bytes to the path whole or not at all: an existing file stays as it was when anything
// fails. `ownerOnly` makes the file readable by its owner alone. Throws velantry::RuntimeError with the
// system's message on failure.
void WriteWholeFile(const QString& path, const QByteArray& bytes, bool ownerOnly);

} // namespace FileSystem
