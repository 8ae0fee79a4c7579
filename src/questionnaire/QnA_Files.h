#pragma once

#include "records/SubjectData.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <tuple>
#include <vector>

// Questionnaire files: the answers a client filled in elsewhere, read for the client being edited. The
// program reads them and never writes them. Two generations: ".mqa" files are UTF-8 value files of
// version 2; ".moq" files are first-generation value files (Windows-1252 bytes, terminator byte 0x96) of
// version 1. After the version come a block count and the blocks, each a slot index of the client's
// QnA_List followed by as many answers as that slot's set holds.
//
// Reading and storing are apart: the reader gives back what the whole file holds, or why it could not
// be read, and touches nothing else; the questionnaire window then applies the result to its client.
namespace QnA_Files {

// The name of the questionnaire file last chosen, with its extension and without its folder. Both
// messages name it.
inline QString QnAFile;

enum class Failure {
    None,
    // The file's version is not the one its generation holds; `version` holds the number read.
    UnknownVersion,
    // The file's content could not be read whole: missing values, a count that is no whole number or more
    // than the rest of the file holds, a block naming no answer set.
    Damaged,
    // The file was not read (or not held) at all: a folder, a named pipe, a device or a socket, a file
    // that could not be opened or read, one too large to be a file of the program or that does not begin
    // as a questionnaire file does, a name holding U+0000, too little memory. `why` says so in the
    // program's words, `furtherInfo` adds the system's reason where it gave one.
    NotRead,
};

// What a questionnaire file holds for a client, read whole before anything is stored.
struct Content {
    Failure failure = Failure::None;
    // The file's version, once read (0 before).
    double version = 0;
    // For NotRead: why, and the system's reason after a blank line (or nothing).
    QString why;
    QString furtherInfo;
    // By slot of QnA_List: the answers of the file's last block for that slot, or none when no block
    // names it. Empty on a failure.
    std::array<std::optional<std::vector<QString>>, std::tuple_size_v<decltype(SubjectData::QnA_List)>>
        answers;

    bool ok() const { return failure == Failure::None; }
};

// Reads a questionnaire file of either generation against the answer sets `subject` holds (a block
// takes as many answers as its slot's set holds; a block for a slot without a set makes the file a
// damaged one). Nothing is stored, nothing global is read or changed and nothing is shown.
Content Read(const QByteArray& bytes, bool firstGeneration, const SubjectData& subject);

// Asks for a questionnaire file, sets QnAFile to its name and reads it for `subject`: a ".moq" file as a
// first-generation file, any other as a current one. A cancelled dialog reads nothing (no failure, no
// answers) and leaves QnAFile as it was. Only a plain file is read (FileSystem::ReadFile); any
// other name, and a file that cannot be opened or read, is a failure of its own (NotRead).
Content QA_OpenDAT(const SubjectData& subject);
// Reads the file at the path as a first-generation file.
Content QA_OpenDATOld(const QString& path, const SubjectData& subject);

// Applies a read to the client: a whole read stores its answers (the answer sets stay the same objects,
// each gets the values its blocks hold, and IsSet becomes true for every set that received a value); a
// failed one shows its message (a damaged file's and one of an unknown version naming QnAFile) and leaves
// the answers exactly as they were. The answer
// to the message goes to Module1::TMB; the program goes on either way.
void Apply(const Content& content, SubjectData& subject);

} // namespace QnA_Files
