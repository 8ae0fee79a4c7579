#pragma once

#include <QString>

// Paths of the file system built from names the user gives, picks or is offered.
//
// Qt's file classes read a name beginning with ":" as a path into the program's built-in resources:
// QDir::filePath keeps it as it is (it counts as absolute), QFileInfo finds no such file, and the system
// then reads the same text relative to the working folder. So every path the program builds from a name
// is joined here, with "/", into an absolute path of the file system before any Qt class or the system
// sees it: the check for an existing file, the question about replacing it and the write then all mean
// the one file the user sees in the folder shown.
namespace platform {

// The file `name` in `folder`: `name` itself when it begins with "/", otherwise folder + "/" + name. A
// relative folder (an empty one included) lies in the working folder. ":x", "~x" and "./:x" are names in
// `folder` like any other.
QString PathIn(const QString& folder, const QString& name);

// `path` as an absolute path of the file system: a relative one lies in the working folder, where the
// system reads it. An empty path names no file and stays empty.
QString AbsolutePath(const QString& path);

// True when `path` holds U+0000. The system reads a path only up to that character, while Qt's classes
// see the whole text: such a path would mean two files (the one checked and the one written or read), so
// no file is written or read under it.
bool HoldsNul(const QString& path);

// What the user is told of such a path, by the readers and the writers alike.
QString HoldsNulMessage();

} // namespace platform
