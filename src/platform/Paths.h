#pragma once

#include <QString>

namespace platform::Paths {

enum class Location {
    AppData,        // the user's application-data folder (the program's own folder is made inside it)
    Desktop,        // the user's Desktop
    Documents,      // the user's Documents folder
    PrivateTemp,    // a folder of this user's alone inside the temporary folder (0700): the one TMPDIR names,
                    // or the system's own when that one cannot be used (missing, not a folder, not writable)
    ApplicationDir, // the folder that holds the executable
    Contents,       // the parent of the executable's folder: Help/, Resources/, blank.htm
    SystemTemp,     // the system's own temporary folder (/tmp), where PrivateTemp is made when TMPDIR fails
};

// The folder's absolute path (no trailing separator). PrivateTemp is created (0700) when missing;
// an empty text means the folder could not be found or made.
QString Get(Location where);

// The folder a file dialog opens in: the user's Documents folder when it exists, the home folder
// otherwise (a dialog given a folder that does not exist opens where the program was started from).
QString StartFolder();

// Tests and tools: use this path instead of the system's; an empty path removes the override.
void SetOverride(Location where, const QString& path);
void ClearOverrides();

// Makes `path` a folder that no one but its owner may use: a missing folder is created (with its parents)
// owner-only (0700); an existing one loses whatever group and others may do and keeps what its owner may
// do (0755 becomes 0700, 0555 becomes 0500). True when the folder exists and is closed to group and
// others afterwards.
bool MakePrivateFolder(const QString& path);

} // namespace platform::Paths
