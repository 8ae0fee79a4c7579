#pragma once

// Drives every reader of value files over one input, the way the program's loads and imports use them:
// the data file, the first-generation data file, current and first-generation exchange files, and the
// questionnaire files of both generations. Each reads the input or throws: a damaged input must end in
// velantry::RuntimeError (end-of-data and bad counts included) and in nothing else.
// Used by the fuzz target and by the corruption sweep of the tests.

#include "records/Errors.h"
#include "records/Module1.h"
#include "records/QnA_Data.h"
#include "storage/FileSystem.h"
#include "storage/FileSystemOld.h"
#include "storage/ValueFile.h"

#include <QByteArray>

namespace storagereaders {

inline bool knownExchangeVersion(double v) {
    return v == 2.0 || v == 1.4 || v == 1.31 || v == 1.3 || v == 1.2 || v == 1.1;
}

// The value sequence of an exchange file after its version: kind, flags for kind 0, count, records.
template <typename Read, typename SubjectCount, typename TestCount, typename Subject, typename Test>
void readExchangeBody(double version, bool raw, Read read, SubjectCount subjectCount, TestCount testCount,
                      Subject subject, Test test) {
    const qint64 kind = raw ? 0 : ValueFile::ToInteger(read());
    if (kind == 0) {
        const int flags = version > 1.3 ? 6 : (version == 1.3 ? 5 : 1);
        for (int i = 0; i < flags; ++i)
            read();
    }
    if (kind == 0 || kind == 1) {
        const qint64 count = subjectCount();
        for (qint64 i = 0; i < count; ++i)
            Module1::tmpSubjectList.push_back(subject());
    } else if (kind == 2) {
        const qint64 count = testCount();
        for (qint64 i = 0; i < count; ++i)
            Module1::tmpTestList.push_back(test());
    }
}

inline void readExchange(const QByteArray& bytes) {
    using namespace FileSystem;
    StartReading(bytes);
    FileVersion = ValueFile::ToDouble(DataRead());
    if (!knownExchangeVersion(FileVersion))
        return;
    const bool v1_1 = FileVersion == 1.1;
    readExchangeBody(
        FileVersion, false, [] { return DataRead(); }, [] { return ReadSubjectCount(); },
        [] { return ReadTestCount(); }, [v1_1] { return v1_1 ? ReadSubject1_1() : ReadSubject(); },
        [v1_1] { return v1_1 ? ReadTest1_1() : ReadTest(); });
}

inline void readOldExchange(const QByteArray& bytes, bool raw) {
    using namespace FileSystemOld;
    StartReading(bytes);
    FileVersion = ValueFile::ToDouble(DataRead());
    if (!knownExchangeVersion(FileVersion) || FileVersion == 2.0)
        return;
    const bool v1_1 = FileVersion == 1.1;
    readExchangeBody(
        FileVersion, raw, [] { return DataRead(); }, [] { return ReadSubjectCount(); },
        [] { return ReadTestCount(); }, [v1_1] { return v1_1 ? ReadSubject1_1() : ReadSubject(); },
        [v1_1] { return v1_1 ? ReadTest1_1() : ReadTest(); });
}

// A questionnaire file: version, block count, blocks of a slot index (only 0 holds answers) and the
// answers of a client's set.
template <typename Reader> void readQuestionnaire(Reader reader, double accepted) {
    if (ValueFile::ToDouble(reader.Next()) != accepted)
        return;
    const qint64 blocks = ValueFile::ToInteger(reader.Next());
    if (blocks > reader.Remaining() / 11)
        throw velantry::RuntimeError(QStringLiteral("block count beyond the file"));
    QnA_Data answers;
    answers.Set_Num(10);
    for (qint64 k = 0; k < blocks; ++k) {
        if (ValueFile::ToInteger(reader.Next()) != 0)
            throw velantry::OutOfBoundsError(QStringLiteral("no answer set in that slot"));
        for (auto& value : answers.Value)
            value = reader.Next();
    }
}

// Runs every reader over the input; anything but a RuntimeError escapes to the caller.
inline void readAll(const QByteArray& bytes) {
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const velantry::RuntimeError&) {
        }
        Module1::tmpSubjectList.clear();
        Module1::tmpTestList.clear();
        Module1::Subjects.clear();
    };
    guarded([&] { FileSystem::ReadDataFile(bytes); });
    guarded([&] { FileSystemOld::ReadDataFile(bytes); });
    guarded([&] { readExchange(bytes); });
    guarded([&] { readOldExchange(bytes, false); });
    guarded([&] { readOldExchange(bytes, true); });
    guarded([&] { readQuestionnaire(ValueFile::Reader::FromUtf8(bytes), 2.0); });
    guarded([&] { readQuestionnaire(ValueFile::OldReader(bytes), 1.0); });
}

} // namespace storagereaders
