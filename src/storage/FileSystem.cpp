#include "storage/FileSystem.h"

#include "platform/FilePath.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/PlainFile.h"
#include "platform/WholeFile.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "storage/FileSystemOld.h"
#include "storage/RecordLayouts.h"
#include "storage/ValueFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace FileSystem {

namespace {

using platform::Paths::Location;

const QString DataFolderName = QStringLiteral("MOLA Data Zivezovu");
const QString DataFileName = QStringLiteral("SaveData.moa");

QString contactSuffix() {
    return SupportEmail + QStringLiteral(".");
}

// The folder the data file really is in, as the messages name it: where a link points to, when the data
// file is one.
QString dataFileFolder() {
    const QString real = QFileInfo(AppDataFile).canonicalFilePath(); // empty while there is no such file
    return QDir::toNativeSeparators(real.isEmpty() ? AppDataFolder
                                                   : real.left(real.lastIndexOf(QLatin1Char('/'))));
}

QString saveFailureMessage(const QString& name) {
    return QStringLiteral("File error attempting to save ") + name +
           QStringLiteral(" file! The saved file may now be corrupted. Do you wish to now attempt to save "
                          "another copy of the file to your Desktop? If this save is succesful, you can "
                          "later replace the damaged original file (located in the folder '") +
           dataFileFolder() + QStringLiteral("') with this one. For help with this you can contact ") +
           contactSuffix();
}

// The question after a failed all-data export, or a failed Desktop copy of it. Every file is written whole
// or not at all, so a refused export leaves nothing partly written where it was going: a file the user
// had there is kept as it was (or, where the disk reported an error only once the new file was in place,
// is the new file whole). The copy on the Desktop replaces nothing later: it is the export itself, for the
// user to move where the file was meant to go.
QString exportFailureMessage(const QString& name) {
    return QStringLiteral("File error attempting to save ") + name +
           QStringLiteral(" file! No partly written file was left in its place. Do you wish to now attempt "
                          "to save another copy of the file to your Desktop? If this save is succesful, you "
                          "can later move that copy to where you wanted the file. For help with this you can "
                          "contact ") +
           contactSuffix();
}

// A blank line and "Further info: " with the system's reason for a failure; nothing when it gave none.
QString furtherInfo(const QString& reason) {
    return reason.isEmpty() ? QString() : QStringLiteral("\n\nFurther info: ") + reason;
}

// The start-up's message for a data file that it did not read, or could not hold in memory: why, in the
// program's words, and the system's reason where it gave one. Not the damaged file's message: the file
// was not found damaged, and it is left as it is.
QString notReadMessage(const QString& fileName, const FileNotRead& why) {
    return QStringLiteral("File error attempting to load ") + fileName + QStringLiteral(" file! ") +
           why.message() +
           QStringLiteral(
               " The file was left as it is. The program will now exit. If you recieve this message "
               "again and know of no reason you might be getting it, please contact support at ") +
           contactSuffix() + why.FurtherInfo();
}

QString outOfMemory(const QString& fileName) {
    return QStringLiteral("There is not enough memory to load ") + fileName + QStringLiteral(".");
}

QString loadFailureMessage(const QString& fileName) {
    return QStringLiteral("File error attempting to load ") + fileName +
           QStringLiteral(" file! The file may have been corrupted or locked. The program will now exit. If "
                          "you recieve this message again and know of no reason you might be getting it, "
                          "please contact support at ") +
           contactSuffix();
}

// Shows the message of a failure that ends the program, keeps anything from saving on the way out and
// unwinds to main.
[[noreturn]] void endProgram(const QString& message, int exitCode = 1) {
    Module1::Save_On_Exit = false;
    Module1::TMB = platform::MsgBox(message, platform::IconStop, QStringLiteral("Error!"));
    throw velantry::ExitProgram(exitCode);
}

// The size of the last file built: the next one is built in a buffer of that size from the start
// instead of growing into it. The buffer itself is freed after every write.
qsizetype lastWriteSize = 0;

ValueFile::Writer startWriting() {
    ValueFile::Writer writer;
    writer.Reserve(lastWriteSize + lastWriteSize / 16);
    return writer;
}

QByteArray finishWriting(ValueFile::Writer& writer) {
    lastWriteSize = writer.ToUtf8().size();
    return writer.TakeUtf8();
}

// The data file's sequence (with the kind marker 0 in front of the flags for an all-data exchange file),
// written whole to `target`, readable by its owner alone. On failure, why it could not be built or
// written.
platform::WholeFile::Result writeAllData(const QString& target, bool exchange) {
    try {
        WriteWholeFile(target, DataSetBytes(exchange));
        return {true, QString(), 0};
    } catch (const velantry::RuntimeError& e) {
        return {false, e.message(), e.number()};
    } catch (const std::bad_alloc&) {
        return {false, QStringLiteral("Out of memory."), ENOMEM};
    }
}

// Builds an exchange file of chosen records with `build` and writes it; a failure is reported in the
// exchange writers' own words.
template <typename Build> bool writeExchange(const QString& path, Build&& build) {
    QString message;
    int number = 0;
    try {
        WriteWholeFile(path, build());
        return true;
    } catch (const velantry::RuntimeError& e) {
        message = e.message();
        number = e.number();
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Out of memory.");
    }
    Module1::TMB = platform::MsgBox(
        QStringLiteral("File error attempting to save to '") + QFileInfo(path).fileName() +
            QStringLiteral("'! You may not have enough space on the target drive, or may not have write "
                           "privileges. Aborting save.\n\nFurther info: ") +
            message,
        platform::IconStop, QStringLiteral("Error! ") + QString::number(number));
    return false;
}

} // namespace

void RemoveSaveLeftovers(const QString& folder) {
    // A save ended between naming its temporary file and renaming it over the data file (or, where the
    // file system has no unnamed files, anywhere in its write) leaves that hidden file behind, and so
    // did an ended save of earlier versions under their own name for it. Only names of exactly those
    // shapes are ours: a copy the user made beside the data file ("SaveData.moa.backup") is never
    // touched.
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (platform::WholeFile::IsTemporaryOf(name, DataFileName))
            QFile::remove(platform::PathIn(folder, name));
    }
}

QString DataFolderPath() {
    const QString base = platform::Paths::Get(Location::AppData);
    return base.isEmpty() ? QString() : platform::PathIn(base, DataFolderName);
}

namespace {
// Whether the data folder counts as located, as the system answers for the name (PlainFile::Look) and for
// what it leads to (PlainFile::KindOf): a folder or a link to one, or a name that is there but cannot be
// reached (a link to a disk that is not mounted, a folder that may not be searched), of which the load
// then says why the data file cannot be read. Not located: no entry of that name, or anything but a folder
// in its place (a file in the way).
bool dataFolderLocated(const QString& folder) {
    using platform::PlainFile::Presence;
    const platform::PlainFile::Entry entry = platform::PlainFile::Look(folder);
    switch (entry.presence) {
    case Presence::Absent:
        return false;
    case Presence::Unreachable:
        return entry.error != ENOENT;
    case Presence::Present:
        break;
    }
    const std::optional<platform::PlainFile::Kind> kind = platform::PlainFile::KindOf(folder);
    return !kind || *kind == platform::PlainFile::Kind::Folder;
}
} // namespace

void GetAppDataItems() {
    using platform::PlainFile::Presence;
    const QString folder = DataFolderPath();
    const QString contents = platform::Paths::Get(Location::Contents);
    bool located = !folder.isEmpty() && !contents.isEmpty();
    if (located) {
        // Only a folder that is not there is made (the first run). One that is there but cannot be reached
        // (a link to a disk that is not mounted, a folder that may not be searched) is left as it is: the
        // load then says why the data file cannot be read.
        const platform::PlainFile::Entry entry = platform::PlainFile::Look(folder);
        if (entry.presence == Presence::Absent ||
            (entry.presence == Presence::Unreachable && entry.error == ENOENT))
            platform::Paths::MakePrivateFolder(folder);
        located = dataFolderLocated(folder);
    }
    if (!located) {
        endProgram(QStringLiteral("File error attempting to locate your system's Application Data folder. "
                                  "The program will now exit. If you recieve this message again and know "
                                  "of no reason you might be getting it, please contact support at ") +
                   contactSuffix());
    }
    AppDataFolder = folder;
    AppDataFile = platform::PathIn(folder, DataFileName);
    RemoveSaveLeftovers(folder);
    BlankHtmFile = contents + QStringLiteral("/blank.htm");
}

void TakeDataFile(FileReader::Content&& content, const QString& fileName, int exitCode) {
    vbSupportLib::ShowDateNotice(content.dateNotice);
    switch (content.failure) {
    case FileReader::Failure::None:
        break;
    case FileReader::Failure::UnknownVersion:
        endProgram(fileName + QStringLiteral(" file version of ") + content.VersionText() +
                       QStringLiteral(" does not match any known versions! Exiting."),
                   exitCode);
    case FileReader::Failure::EndOfData:
        endProgram(QStringLiteral("Passed end of file reading data from ") + fileName +
                       QStringLiteral("! Your data file seems to be corrupt. Please report this error."),
                   exitCode);
    case FileReader::Failure::Damaged:
        endProgram(loadFailureMessage(fileName), exitCode);
    case FileReader::Failure::OutOfMemory:
        endProgram(notReadMessage(fileName, FileNotRead(outOfMemory(fileName))), exitCode);
    }
    content.preferences.Apply();
    Module1::Subjects = std::move(content.clients);
}

namespace {
// What a name that is no plain file names, as the user is told; empty for a kind without a common name.
QString kindName(platform::PlainFile::Kind kind) {
    using platform::PlainFile::Kind;
    switch (kind) {
    case Kind::Folder:
        return QStringLiteral("a folder");
    case Kind::NamedPipe:
        return QStringLiteral("a named pipe");
    case Kind::Device:
        return QStringLiteral("a device");
    case Kind::Socket:
        return QStringLiteral("a socket");
    case Kind::Plain:
    case Kind::Other:
        break;
    }
    return QString();
}

// A path as the messages name it.
QString quoted(const QString& path) {
    return QStringLiteral("'") + QDir::toNativeSeparators(path) + QStringLiteral("'");
}
} // namespace

QString FileNotRead::FurtherInfo() const {
    return furtherInfo(mReason);
}

Beginning::Beginning(bool firstGeneration, Versions takes, QString what)
    : mFirstGeneration(firstGeneration), mTakes(std::move(takes)), mWhat(std::move(what)) {
    // An empty one would throw std::bad_function_call from inside the look at a file's beginning, where
    // no reader catches it: refuse it here, before any file is read.
    if (!mTakes)
        throw std::invalid_argument("FileSystem::Beginning: the versions a reader takes are not set");
}

Beginning BeginningOf(FileReader::Format format) {
    return Beginning(
        FileReader::IsFirstGeneration(format),
        [format](double version) { return FileReader::Takes(format, version); },
        format == FileReader::Format::ExchangeFile || format == FileReader::Format::OldExchangeFile
            ? QStringLiteral("an exchange file of the program")
            : QStringLiteral("a data file of the program"));
}

QByteArray ReadFile(const QString& path, const Beginning& beginning) {
    using platform::PlainFile::Outcome;
    if (path.isEmpty())
        throw FileNotRead(QStringLiteral("No file was named."));
    // Never cut at the U+0000: what is left would be the name of another file.
    if (platform::HoldsNul(path))
        throw FileNotRead(platform::HoldsNulMessage());
    const QString absolute = platform::AbsolutePath(path);
    const QString named = quoted(absolute);
    // The first value of a file whose version the reader does not take. Such a file is refused here, small
    // or large, so that only whole files are ever returned: its first bytes alone are no file to keep.
    std::optional<double> versionNotTaken;
    platform::PlainFile::Rules rules;
    rules.largest = LargestFile;
    rules.headBytes = HeadBytes;
    rules.beginsRight = [&](QByteArrayView head, bool whole) {
        const std::optional<double> version = ValueFile::HeadVersion(head, beginning.firstGeneration());
        if (version && !beginning.Takes(*version)) {
            versionNotTaken = version;
            return false;
        }
        // A version taken is read on, and so is a small file without a whole first value: its read tells
        // what is wrong with it.
        return version || whole;
    };
    platform::PlainFile::Result read;
    try {
        read = platform::PlainFile::Read(absolute, rules);
    } catch (const std::bad_alloc&) {
        throw FileNotRead(named + QStringLiteral(" is too large to be read into the memory available."));
    }
    switch (read.outcome) {
    case Outcome::Read:
        break;
    case Outcome::NotPlain: {
        const QString what = kindName(read.kind);
        throw FileNotRead(what.isEmpty() ? named + QStringLiteral(" is not a file that the program can read.")
                                         : named + QStringLiteral(" is ") + what +
                                               QStringLiteral(", not a file that the program can read."));
    }
    case Outcome::CannotOpen: {
        // A link whose target cannot be opened (a file on a disk that is not mounted) names that target.
        const QFileInfo name(absolute);
        const QString link = name.isSymLink() ? QStringLiteral(" (a link to ") +
                                                    quoted(name.symLinkTarget()) + QStringLiteral(")")
                                              : QString();
        throw FileNotRead(named + link + QStringLiteral(" could not be opened."), read.reason, read.error);
    }
    case Outcome::CannotRead:
        throw FileNotRead(named + QStringLiteral(" could not be read."), read.reason, read.error);
    case Outcome::KeptGrowing:
        throw FileNotRead(named + QStringLiteral(" kept growing while it was being read."));
    case Outcome::TooLarge:
        throw FileNotRead(named + QStringLiteral(" is too large to be a file of this program."));
    case Outcome::NotOfItsKind:
        if (versionNotTaken)
            throw VersionNotTaken(named + QStringLiteral(" is of version ") +
                                      ValueFile::TextOf(*versionNotTaken) +
                                      QStringLiteral(", which the program does not read."),
                                  *versionNotTaken);
        throw FileNotRead(named + QStringLiteral(" is not ") + beginning.what() +
                          QStringLiteral(": it does not begin as one does."));
    }
    return std::move(read.bytes);
}

FileReader::Content ReadContent(const QString& path, FileReader::Format format) {
    QByteArray bytes;
    try {
        bytes = ReadFile(path, BeginningOf(format));
    } catch (const VersionNotTaken& e) {
        return FileReader::OfUnknownVersion(e.version());
    }
    return FileReader::Read(bytes, format);
}

FileNotRead NotReached(const QString& path, const platform::PlainFile::Entry& entry) {
    const QString why = entry.unreachedFolder.isEmpty()
                            ? quoted(path) + QStringLiteral(" cannot be reached.")
                            : QStringLiteral("The folder ") + quoted(entry.unreachedFolder) +
                                  QStringLiteral(" that holds ") + quoted(path) +
                                  QStringLiteral(" cannot be reached.");
    return FileNotRead(why, entry.reason, entry.error);
}

void EndNotRead(const QString& fileName, const FileNotRead& why, int exitCode) {
    endProgram(notReadMessage(fileName, why), exitCode);
}

FileReader::Content ReadAtStart(const QString& path, FileReader::Format format, const QString& fileName,
                                int exitCode) {
    try {
        return ReadContent(path, format);
    } catch (const FileNotRead& e) {
        EndNotRead(fileName, e, exitCode);
    }
}

void LoadDAT() {
    using platform::PlainFile::Presence;
    if (AppDataFile.isEmpty())
        EndNotRead(DataFileName, FileNotRead(QStringLiteral("The data file has not been located.")), 1);
    // Only a data file that is not there, in a data folder that is, means that there is none yet. One that
    // cannot be reached is never taken for none: a new, empty data set would then be written in its place,
    // or offered for the Desktop, while the user's data waits on a disk that is not mounted.
    const platform::PlainFile::Entry entry = platform::PlainFile::Look(AppDataFile);
    if (entry.presence == Presence::Unreachable)
        EndNotRead(DataFileName, NotReached(AppDataFile, entry), 1);
    if (entry.presence == Presence::Absent) {
        const QString old = FileSystemOld::DataFilePath();
        if (!old.isEmpty() && platform::PlainFile::Look(old).presence != Presence::Absent) {
            FileSystemOld::LoadDAT();
            return;
        }
        MakeNewDAT();
    }
    TakeDataFile(ReadAtStart(AppDataFile, FileReader::Format::DataFile, DataFileName, 1), DataFileName, 1);
}

bool SaveDAT(const QString& path) {
    const bool dataFile = path.isEmpty();
    if (dataFile && !Module1::Save_On_Exit)
        return false;
    const QString target = dataFile ? AppDataFile : path;
    platform::WholeFile::Result written;
    if (!target.isEmpty()) {
        written = writeAllData(target, !dataFile);
        if (written)
            return true;
    }

    // The Desktop copy: the same file under its own name on the Desktop, as often as the user asks. An
    // export's question ends with the system's reason for the failure, a full disk's too (the question
    // says nothing of space), as the other exports' messages do.
    const QString copyName = dataFile ? DataFileName : QFileInfo(path).fileName();
    QString named = dataFile ? DataFileName : QDir::toNativeSeparators(path);
    for (;;) {
        const QString question =
            dataFile ? saveFailureMessage(named) : exportFailureMessage(named) + furtherInfo(written.message);
        Module1::TMB =
            platform::MsgBox(question, platform::IconStop | platform::StyleYesNo, QStringLiteral("Error!"));
        if (Module1::TMB != platform::AnswerYes)
            return false;
        const QString desktop = platform::Paths::Get(Location::Desktop);
        const QString copy = platform::PathIn(desktop, copyName);
        written = desktop.isEmpty() || !QDir().mkpath(desktop) ? platform::WholeFile::Result()
                                                               : writeAllData(copy, !dataFile);
        if (written)
            return true;
        named = QDir::toNativeSeparators(copy);
    }
}

QString FailureDetail(int number, const QString& reason) {
    if (number == ENOSPC || number == EDQUOT || number == EFBIG)
        return QString();
    return furtherInfo(reason);
}

void MakeNewDAT() {
    RecordLayouts::SetNewDataSet();
    SaveDAT();
}

QByteArray DataSetBytes(bool exchange) {
    ValueFile::Writer writer = startWriting();
    writer.Add(2.0);
    if (exchange)
        writer.Add(static_cast<qint64>(0));
    RecordLayouts::WriteDataSet(writer);
    return finishWriting(writer);
}

QByteArray ClientsFileBytes(const std::vector<std::shared_ptr<SubjectData>>& clients) {
    ValueFile::Writer writer = startWriting();
    writer.Add(2.0);
    writer.Add(static_cast<qint64>(1));
    writer.Add(static_cast<qint64>(clients.size()));
    for (const auto& s : clients) {
        if (!s)
            throw velantry::RuntimeError(QStringLiteral("The list of clients holds an empty entry."));
        RecordLayouts::WriteSubject(writer, *s);
    }
    return finishWriting(writer);
}

QByteArray TestsFileBytes(const std::vector<std::shared_ptr<TestData>>& tests) {
    ValueFile::Writer writer = startWriting();
    writer.Add(2.0);
    writer.Add(static_cast<qint64>(2));
    writer.Add(static_cast<qint64>(tests.size()));
    for (const auto& t : tests) {
        if (!t)
            throw velantry::RuntimeError(QStringLiteral("The list of tests holds an empty entry."));
        RecordLayouts::WriteTest(writer, *t);
    }
    return finishWriting(writer);
}

bool IsDataFile(const QString& path) {
    return !AppDataFile.isEmpty() && platform::WholeFile::SameFile(path, AppDataFile);
}

bool RefusedAsExport(const QString& path) {
    if (!IsDataFile(path))
        return false;
    // Written over the data file, the export would take the place of every client, and a removal of the
    // exported records followed by the next save would leave them in no file at all.
    Module1::TMB = platform::MsgBox(
        QStringLiteral("The export cannot be saved to '") + QDir::toNativeSeparators(path) +
            QStringLiteral("', because that file is the program's own data file, which holds all of your "
                           "clients and tests. Please choose another file name or folder."),
        platform::IconExclamation, QStringLiteral("Error"));
    return true;
}

bool ExportSubjectDAT(const QString& path) {
    return writeExchange(path, [] { return ClientsFileBytes(Module1::tmpSubjectList); });
}

bool ExportTestDAT(const QString& path) {
    return writeExchange(path, [] { return TestsFileBytes(Module1::tmpTestList); });
}

void WriteWholeFile(const QString& path, const QByteArray& bytes) {
    const platform::WholeFile::Result written =
        platform::WholeFile::Write(path, bytes, platform::WholeFile::Access::OwnerOnly);
    if (!written)
        throw velantry::RuntimeError(written.message, written.number);
}

} // namespace FileSystem
