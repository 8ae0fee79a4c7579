#pragma once

// Drives every reader of value files over one input, the way the program's loads and imports call
// them: FileReader::Read in each of its formats (data files and exchange files of both generations), and
// the questionnaire files of both generations. A damaged input must end in a typed failure (FileReader)
// or a velantry::RuntimeError (questionnaires), and in nothing else.
// Used by the fuzz target and by the corruption sweep of the tests.

#include "questionnaire/QnA_Files.h"
#include "records/Errors.h"
#include "records/SubjectData.h"
#include "storage/FileReader.h"
#include "storage/ValueFile.h"

#include <QByteArray>

namespace storagereaders {

inline constexpr FileReader::Format AllFormats[] = {
    FileReader::Format::DataFile, FileReader::Format::ExchangeFile, FileReader::Format::OldDataFile,
    FileReader::Format::OldExchangeFile, FileReader::Format::OldDataFileImport};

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
    for (const bool firstGeneration : {false, true}) {
        guarded([&] {
            SubjectData client;
            QnA_Files::ReadAnswers(bytes, firstGeneration, client);
        });
    }
}

} // namespace storagereaders
