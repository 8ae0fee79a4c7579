#pragma once

#include <QString>

// The data file and the all-data exchange file.
namespace FileSystem {

// The folder "MOLA Data Zivezovu" in the user's application-data folder, the data file "SaveData.moa"
// in it, and "blank.htm" in the contents folder. Empty until GetAppDataItems has run.
inline QString AppDataFolder;
inline QString AppDataFile;
inline QString BlankHtmFile;
// Version of the file being read (set by LoadDAT and by the import).
inline double FileVersion = 0;

// Locates (and creates, owner-only) the data folder. On failure: message, Save_On_Exit cleared, and
// velantry::ExitProgram thrown.
void GetAppDataItems();
// Loads the data file into Module1 (or the first-generation file, or a new data set written at once).
// On failure: message, Save_On_Exit cleared, velantry::ExitProgram thrown; the file stays untouched.
void LoadDAT();
// Empty path: rewrites the data file (only while Module1::Save_On_Exit is set). A path: writes an
// all-data exchange file there. A failed write offers a Desktop copy. Returns whether the file (or,
// failing that, the Desktop copy) was written.
bool SaveDAT(const QString& path = QString());

} // namespace FileSystem
