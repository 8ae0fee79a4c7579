#pragma once

// Drives every reader of value files over one input, the way the program's loads and imports call
// them: FileReader::Read in each of its formats (data files and exchange files of both generations), and
// the questionnaire files of both generations. A damaged input must end in a typed failure (FileReader)
// or a velantry::RuntimeError (questionnaires), and in nothing else. Whatever reads is written again by
// the program's writers and read back: the second read must give what the first one did, byte for byte
// once written, so the writers are driven by the same inputs.
// Used by the fuzz target and by the corruption sweep of the tests.
//
// A new reader of files is fuzzed by calling it from readAll below; the fuzz build compiles every
// source of velantry_core, wherever the reader lives.

#include "records/Errors.h"
#include "records/Module1.h"
#include "records/QnA_Data.h"
#include "storage/FileReader.h"
#include "storage/FileSystem.h"
#include "storage/FileSystemOld.h"
#include "storage/ValueFile.h"

#include <QByteArray>
#include <functional>

namespace storagereaders {

inline constexpr FileReader::Format AllFormats[] = {
    FileReader::Format::DataFile, FileReader::Format::ExchangeFile, FileReader::Format::OldDataFile,
    FileReader::Format::OldExchangeFile, FileReader::Format::OldDataFileImport};

// A questionnaire file: version, block count, blocks of a slot index (only 0 holds answers) and the
// answers of a client's set.
template <typename Reader> void readQuestionnaire(Reader reader, double accepted) {
    if (ValueFile::ToDouble(reader.Next()) != accepted)
        return;
    const qint64 blocks = ValueFile::ReadCount(reader, 11);
    QnA_Data answers;
    answers.Set_Num(10);
    for (qint64 k = 0; k < blocks; ++k) {
        if (ValueFile::ToInteger(reader.Next()) != 0)
            throw velantry::OutOfBoundsError(QStringLiteral("no answer set in that slot"));
        for (auto& value : answers.Value)
            value = reader.Next();
    }
}

// Writes `content` with `write`, reads the bytes back as `format` and writes that again: true when the
// read succeeds with as many records and the two writes are the same bytes.
inline bool writesBack(const FileReader::Content& content, FileReader::Format format,
                       const std::function<QByteArray(const FileReader::Content&)>& write) {
    const QByteArray first = write(content);
    const FileReader::Content again = FileReader::Read(first, format);
    return again.ok() && again.clients.size() == content.clients.size() &&
           again.tests.size() == content.tests.size() && write(again) == first;
}

// The data set of `content` written by the data file's writers of both generations.
inline QByteArray dataFileBytes(const FileReader::Content& content, bool firstGeneration) {
    Module1::Subjects = content.clients;
    content.preferences.Apply();
    QByteArray bytes = firstGeneration ? FileSystemOld::DataSetBytes() : FileSystem::DataSetBytes(false);
    Module1::Subjects.clear();
    return bytes;
}

// Read, write, read: true when every record that was read is written and read back unchanged.
inline bool roundTrips(const FileReader::Content& content) {
    using F = FileReader::Format;
    if (!content.ok())
        return true;
    if (!content.tests.empty())
        return writesBack(content, F::ExchangeFile,
                          [](const FileReader::Content& c) { return FileSystem::TestsFileBytes(c.tests); });
    return writesBack(content, F::ExchangeFile,
                      [](const FileReader::Content& c) { return FileSystem::ClientsFileBytes(c.clients); }) &&
           writesBack(content, F::DataFile,
                      [](const FileReader::Content& c) { return dataFileBytes(c, false); }) &&
           writesBack(content, F::OldDataFile,
                      [](const FileReader::Content& c) { return dataFileBytes(c, true); });
}

// Runs every reader over the input; anything but a RuntimeError escapes to the caller. Returns false when
// records read from the input do not come back the same through the writers.
inline bool readAll(const QByteArray& bytes) {
    bool same = true;
    for (const FileReader::Format format : AllFormats)
        same = roundTrips(FileReader::Read(bytes, format)) && same;
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const velantry::RuntimeError&) {
        }
    };
    guarded([&] { readQuestionnaire(ValueFile::Reader::FromUtf8(bytes), 2.0); });
    guarded([&] { readQuestionnaire(ValueFile::OldReader(bytes), 1.0); });
    return same;
}

} // namespace storagereaders
