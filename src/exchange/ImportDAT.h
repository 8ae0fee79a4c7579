#pragma once

// The File menu's "Import...": asks for a file and shows the client or test import window for it.
namespace FileSystem {

// Asks for an exchange file or a first-generation file, reads it and shows the client import window or
// the test import window, or the message that ends the import. The data set changes only through those
// windows, in memory; the caller saves afterwards. Nothing of a refused or damaged file is taken.
void ImportDAT();

} // namespace FileSystem

// Connects "Import..." to the import.
void RegisterImportWindows();
