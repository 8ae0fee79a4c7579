#pragma once

#include <QString>

// Opens the help pages shipped in the "Help" folder of the contents folder in the system's browser.
// Every dialog's "?" button calls LaunchHelpFile with its page's file name, e.g. "w_subdata.htm".
namespace HelpSystem {

// The help folder; set by InitHelpFiles (or by the first launch when start-up has not run, as in the
// forms' own tests). It names the folder even when the folder is missing.
inline QString HelpFolder;

// Locates the help folder at start-up. A missing folder is reported ("Could not locate Help files...")
// and false is returned; the program goes on without help pages. A missing index page is reported too,
// and true is returned.
bool InitHelpFiles();

// Opens the page `name` (a plain file name inside the help folder) in the browser as a file URL. A
// missing page, or a name that is not a plain file name, is reported with a message and nothing opens.
void LaunchHelpFile(const QString& name);

} // namespace HelpSystem
