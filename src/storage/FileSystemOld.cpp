/*
 * Reads and writes the first-generation data file kept beside the application. LoadDAT looks for
 * the file, writes a new data set when it is absent, then reads it with FileSystem's start-up
 * reader and hands the content to TakeDataFile. SaveDATOld writes DataSetBytes whole through
 * FileSystem::WriteWholeFile. Failing that, it keeps offering a Desktop copy.
 */
#include "storage/FileSystemOld.h"

#include "platform/FilePath.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/PlainFile.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "storage/RecordLayouts.h"

#include <QDir>
#include <QFile>
#include <new>

namespace FileSystemOld {

namespace {

using platform::Paths::Location;

const QString DataFileName = QStringLiteral("SaveData.dat");

// Any write or allocation failure becomes false, so that the caller can offer the Desktop copy.
// WriteWholeFile leaves an existing file as it was.
bool writeDataFile(const QString& target) {
    try {
        FileSystem::WriteWholeFile(target, DataSetBytes());
        return true;
    } catch (const velantry::RuntimeError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

// This is empty when the platform gives no application folder. LoadDAT then counts the file as
// absent.
QString DataFilePath() {
    const QString folder = platform::Paths::Get(Location::ApplicationDir);
    return folder.isEmpty() ? QString() : platform::PathIn(folder, DataFileName);
}

void LoadDAT() {
    using platform::PlainFile::Presence;
    const QString path = DataFilePath();
    // Made anew only when it is not there; one that cannot be reached is said to be so.
    platform::PlainFile::Entry entry;
    // Starting as Absent makes an empty path count as no file, without a look.
    entry.presence = Presence::Absent;
    if (!path.isEmpty())
        entry = platform::PlainFile::Look(path);
    if (entry.presence == Presence::Unreachable)
        FileSystem::EndNotRead(DataFileName, FileSystem::NotReached(path, entry), 0);
    // The new file is then read back as if it had been there. If writing it failed, ReadAtStart
    // refuses the file and the program ends with exit code 0.
    if (entry.presence == Presence::Absent)
        MakeNewDAT();
    // The first-generation load ends the program with exit code 0 after its message.
    FileSystem::TakeDataFile(FileSystem::ReadAtStart(path, FileReader::Format::OldDataFile, DataFileName, 0),
                             DataFileName, 0);
}

bool SaveDATOld(const QString& path) {
    const QString target = path.isEmpty() ? DataFilePath() : path;
    if (!target.isEmpty() && writeDataFile(target))
        return true;
    // The loop repeats until a Desktop copy is written or the answer is not Yes. Each round
    // creates the Desktop folder if it is missing.
    for (;;) {
        Module1::TMB = platform::MsgBox(
            QStringLiteral("File error attempting to save SaveData.dat file! The saved file may now be "
                           "corrupted. Do you wish to now attempt to save another copy of the file to your "
                           "Desktop? If this save is succesful, you can later replace the damaged original "
                           "file (located in the program installation folder) with this one. For help with "
                           "this you can contact ") +
                FileSystem::SupportEmail + QStringLiteral("."),
            platform::IconStop | platform::StyleYesNo, QStringLiteral("Error!"));
        if (Module1::TMB != platform::AnswerYes)
            return false;
        const QString desktop = platform::Paths::Get(Location::Desktop);
        if (!desktop.isEmpty() && QDir().mkpath(desktop) &&
            writeDataFile(platform::PathIn(desktop, DataFileName)))
            return true;
    }
}

QByteArray DataSetBytes() {
    ValueFile::OldWriter writer;
    // The version is the first value, as Beginning requires of every file the program reads.
    writer.Add(1.4);
    RecordLayouts::WriteDataSet(writer);
    return writer.Bytes();
}

void MakeNewDAT() {
    RecordLayouts::SetNewDataSet();
    SaveDATOld();
}

} // namespace FileSystemOld
