#include "storage/FileSystemOld.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "storage/RecordLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

namespace FileSystemOld {

namespace {

using platform::Paths::Location;

const QString DataFileName = QStringLiteral("SaveData.dat");

bool writeDataFile(const QString& target) {
    try {
        DATWrite.Clear();
        DATWrite.Add(1.4);
        RecordLayouts::WriteDataSet(DATWrite);
        FileSystem::WriteWholeFile(target, DATWrite.Bytes(), true);
        return true;
    } catch (const velantry::RuntimeError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

void StartReading(const QByteArray& bytes) {
    DATRead = ValueFile::OldReader(bytes);
}

QString DataRead() {
    return DATRead.Next();
}

QByteArray SimpleEncrypt(const QString& text, int shift) {
    return ValueFile::EncryptCp1252(text, shift);
}
QString SimpleDecrypt(const QByteArray& bytes, int shift) {
    return ValueFile::DecryptCp1252(bytes, shift);
}
QString DateToString(const std::optional<QDateTime>& date) {
    return ValueFile::DateToString(date);
}
std::optional<QDateTime> StringToDate(const QString& text) {
    return ValueFile::StringToDate(text);
}

void WriteSubject(const SubjectData& s) {
    RecordLayouts::WriteSubject(DATWrite, s);
}
void WriteTest(const TestData& t) {
    RecordLayouts::WriteTest(DATWrite, t);
}
std::shared_ptr<SubjectData> ReadSubject() {
    return RecordLayouts::ReadSubject(DATRead, FileVersion);
}
std::shared_ptr<TestData> ReadTest() {
    return RecordLayouts::ReadTest(DATRead, FileVersion);
}
std::shared_ptr<SubjectData> ReadSubject1_1() {
    return RecordLayouts::ReadSubject1_1(DATRead);
}
std::shared_ptr<TestData> ReadTest1_1() {
    return RecordLayouts::ReadTest1_1(DATRead);
}
void LoadDATv1() {
    Module1::Subjects = RecordLayouts::ReadClients1_0(DATRead);
}
qint64 ReadSubjectCount() {
    return RecordLayouts::ReadSubjectCount(DATRead, FileVersion);
}
qint64 ReadTestCount() {
    return RecordLayouts::ReadTestCount(DATRead, FileVersion);
}

QString DataFilePath() {
    const QString folder = platform::Paths::Get(Location::ApplicationDir);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + DataFileName;
}

void ReadDataFile(const QByteArray& bytes) {
    StartReading(bytes);
    FileVersion = ValueFile::ToDouble(DataRead());
    const auto layout = FileVersion == 2.0 ? RecordLayouts::ClientLayout::Unknown
                                           : RecordLayouts::ReadPreferences(DATRead, FileVersion);
    if (layout == RecordLayouts::ClientLayout::Unknown)
        throw FileSystem::UnknownVersionError(FileVersion);
    RecordLayouts::ReadClients(DATRead, layout, FileVersion);
}

void LoadDAT() {
    // The first-generation load ends the program with exit code 0 after its message.
    FileSystem::LoadOrEnd(DataFileName, 0, [] {
        const QString path = DataFilePath();
        if (path.isEmpty() || !QFileInfo::exists(path))
            MakeNewDAT();
        ReadDataFile(FileSystem::ReadWholeFile(path));
    });
}

bool SaveDATOld(const QString& path) {
    const QString target = path.isEmpty() ? DataFilePath() : path;
    if (!target.isEmpty() && writeDataFile(target))
        return true;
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
            writeDataFile(desktop + QLatin1Char('/') + DataFileName))
            return true;
    }
}

void MakeNewDAT() {
    RecordLayouts::SetNewDataSet();
    SaveDATOld();
}

} // namespace FileSystemOld
