#pragma once

#include <QByteArray>
#include <QString>

// The first-generation files: the data file "SaveData.dat" in the application's folder and the ".mol"
// exchange files. One byte per character (Windows-1252), the terminator byte 0x96; otherwise the same
// scrambling, record layouts and date text as the current files.
namespace FileSystemOld {

// "SaveData.dat" in the folder that holds the application.
QString DataFilePath();
// Loads "SaveData.dat" into Module1 (writing a fresh one first when it is gone). On failure: message,
// Save_On_Exit cleared, velantry::ExitProgram thrown.
void LoadDAT();
// Writes the data set as a first-generation data file of version 1.4; an empty path is DataFilePath().
// A failed write offers a copy on the Desktop. Returns whether a file was written.
bool SaveDATOld(const QString& path = QString());
// The bytes SaveDATOld writes: Module1's data set as a first-generation data file of version 1.4.
QByteArray DataSetBytes();
// No clients and the preferences of a new file, written at once with SaveDATOld.
void MakeNewDAT();

} // namespace FileSystemOld
