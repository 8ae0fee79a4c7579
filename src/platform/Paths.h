#pragma once

#include <QString>

namespace platform::Paths {

enum class Location {
    AppData,        // the user's application-data folder (the program's own folder is made inside it)
    Desktop,        // the user's Desktop
    Documents,      // the user's Documents folder
    PrivateTemp,    // a folder of this user's alone inside the system's temporary folder (0700)
    ApplicationDir, // the folder that holds the executable
    Contents,       // the parent of the executable's folder: Help/, Resources/, blank.htm
};

// The folder's absolute path (no trailing separator). PrivateTemp is created (0700) when missing;
// an empty text means the folder could not be found or made.
QString Get(Location where);

// Tests and tools: use this path instead of the system's; an empty path removes the override.
void SetOverride(Location where, const QString& path);
void ClearOverrides();

// Creates a folder (and its parents) that only the owner may read, write and enter. True when the
// folder exists afterwards.
bool MakePrivateFolder(const QString& path);

} // namespace platform::Paths
