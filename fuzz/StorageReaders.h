#pragma once

// Drives every reader of value files over one input, the way the program's loads and imports call
// them: FileReader::Read in each of its formats (data files and exchange files of both generations), and
// QnA_Files::Read for the questionnaire files of both generations. A damaged input must end in a typed
// failure, and in nothing else. Whatever reads is written again by
// the program's writers and read back: the second read must give what the first one did, byte for byte
// once written, so the writers are driven by the same inputs.
// Used by the fuzz target and by the corruption sweep of the tests.
//
// A new reader of files is fuzzed by calling it from readAll below; the fuzz build compiles every
// source of velantry_core, wherever the reader lives.

#include "questionnaire/QnA_Files.h"
#include "records/Module1.h"
#include "records/SubjectData.h"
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

// A questionnaire file read for a new client, and the answers it holds stored into that client as the
// questionnaire window stores them: a whole read gives each slot it names as many answers as the slot's
// set holds.
inline bool readsQuestionnaire(const QByteArray& bytes, bool firstGeneration) {
    SubjectData client;
    const QnA_Files::Content content = QnA_Files::Read(bytes, firstGeneration, client);
    if (!content.ok())
        return true;
    for (std::size_t slot = 0; slot < content.answers.size(); ++slot) {
        if (content.answers[slot] &&
            (!client.QnA_List[slot] ||
             static_cast<qint64>(content.answers[slot]->size()) != client.QnA_List[slot]->NumVals()))
            return false;
    }
    return true;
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

// Runs every reader over the input; any exception escapes to the caller. Returns false when records read
// from the input do not come back the same through the writers, or a questionnaire read gives a slot
// answers it cannot hold.
inline bool readAll(const QByteArray& bytes) {
    bool same = true;
    for (const FileReader::Format format : AllFormats)
        same = roundTrips(FileReader::Read(bytes, format)) && same;
    same = readsQuestionnaire(bytes, false) && same;
    same = readsQuestionnaire(bytes, true) && same;
    return same;
}

} // namespace storagereaders
