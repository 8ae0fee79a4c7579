#pragma once

// Drives every reader of value files over one input, the way the program's loads and imports call
// them: FileReader::Read in each of its formats (data files and exchange files of both generations), and
// the questionnaire files of both generations. A damaged input must end in a typed failure (FileReader)
// or a velantry::RuntimeError (questionnaires), and in nothing else.
// Used by the fuzz target and by the corruption sweep of the tests.

#include "records/Errors.h"
#include "records/QnA_Data.h"
#include "storage/FileReader.h"
#include "storage/ValueFile.h"

#include <QByteArray>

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

// Runs every reader over the input; anything but a RuntimeError escapes to the caller.
inline void readAll(const QByteArray& bytes) {
    for (const FileReader::Format format : AllFormats)
        FileReader::Read(bytes, format);
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const velantry::RuntimeError&) {
        }
    };
    guarded([&] { readQuestionnaire(ValueFile::Reader::FromUtf8(bytes), 2.0); });
    guarded([&] { readQuestionnaire(ValueFile::OldReader(bytes), 1.0); });
}

} // namespace storagereaders
