#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

namespace platform::Environment {

// The XDG Base Directory rules make a folder variable whose value is not an absolute path invalid, to be
// ignored, so that the default under the home folder applies; Qt 6.4 (QStandardPaths, and through it
// QSettings, which keeps the file dialog's history) and the libraries below it (fontconfig) read it
// relative to the working folder instead, so a program started from another folder would use other
// folders. This takes each of XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME that is set to a relative
// value (anything not beginning with "/"; an empty value counts as unset, as the rules say, and stays)
// out of the process environment and keeps it, so that nothing in this process ever reads it. An
// absolute value stays in force.
//
// Called once, first thing in main: before the application object or any other thread exists, as
// changing the environment races with every thread that reads it. Only SetWhereUnset, called right after
// it, changes the environment further.
//
//     int main(int argc, char** argv) {
//         platform::Environment::SetAsideRelativeXdgFolders();
//         platform::Clock::ReadZoneRulesOnce(); // SetWhereUnset("TZ", ...)
//         Velantry app(argc, argv);
void SetAsideRelativeXdgFolders();

// Start-up, under the same terms: sets `name` to `value` for this process when the user has not set it
// (an empty value counts as set), and returns whether it did. The programs this one starts do not get
// it (UsersEnvironment).
bool SetWhereUnset(const char* name, const QByteArray& value);

// Whether this process's environment differs from the user's: the start-up set a variable aside or set
// one of its own.
bool DiffersFromUsers();

// The environment as the user gave it, for a program that this one starts (a browser, a mail program):
// this process's own, with the variables set aside at start back as they were and those the start-up
// set removed.
QProcessEnvironment UsersEnvironment();

} // namespace platform::Environment
