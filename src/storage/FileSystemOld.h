#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"
#include "storage/ValueFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

// The first-generation files: the data file "SaveData.dat" in the application's folder and the ".mol"
// exchange files. One byte per character (Windows-1252), the terminator byte 0x96; otherwise the same
// scrambling, record layouts and date text as the current files.
namespace FileSystemOld {

inline ValueFile::OldReader DATRead;
inline ValueFile::OldWriter DATWrite;
inline double FileVersion = 0;

// Puts a file's raw bytes into DATRead, to be read from its start.
void StartReading(const QByteArray& bytes);
// The next value of DATRead as text. Throws velantry::EndOfDataError when the bytes end before a
// terminator.
QString DataRead();
template <typename T> void DataAdd(const T& value) {
    DATWrite.Add(value);
}
QByteArray SimpleEncrypt(const QString& text, int shift);
QString SimpleDecrypt(const QByteArray& bytes, int shift);
QString DateToString(const std::optional<QDateTime>& date);
std::optional<QDateTime> StringToDate(const QString& text);

// The record layouts over DATRead and DATWrite; ReadTest picks the date form by FileVersion.
void WriteSubject(const SubjectData& s);
void WriteTest(const TestData& t);
std::shared_ptr<SubjectData> ReadSubject();
std::shared_ptr<TestData> ReadTest();
std::shared_ptr<SubjectData> ReadSubject1_1();
std::shared_ptr<TestData> ReadTest1_1();
void LoadDATv1();
qint64 ReadSubjectCount();
qint64 ReadTestCount();

// "SaveData.dat" in the folder that holds the application.
QString DataFilePath();
// Loads "SaveData.dat" into Module1 (writing a fresh one first when it is gone). On failure: message,
// Save_On_Exit cleared, velantry::ExitProgram thrown.
void LoadDAT();
// Reads a first-generation data file's bytes into the preferences and Module1::Subjects. Throws
// velantry::EndOfDataError, FileSystem::UnknownVersionError (2.0 included) or velantry::RuntimeError.
void ReadDataFile(const QByteArray& bytes);
// Writes the data set as a first-generation data file of version 1.4; an empty path is DataFilePath().
// A failed write offers a copy on the Desktop. Returns whether a file was written.
bool SaveDATOld(const QString& path = QString());
// No clients and the preferences of a new file, written at once with SaveDATOld.
void MakeNewDAT();

} // namespace FileSystemOld
