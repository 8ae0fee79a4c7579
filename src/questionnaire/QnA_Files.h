#pragma once

#include "records/Errors.h"
#include "records/SubjectData.h"
#include "storage/ValueFile.h"

#include <QByteArray>
#include <QString>

// Questionnaire files: the answers a client filled in elsewhere, read into the answer sets of the client
// being edited (Module1::tmpSubject). The program reads them and never writes them. Two generations:
// ".mqa" files are UTF-8 value files of version 2; ".moq" files are first-generation value files
// (Windows-1252 bytes, terminator byte 0x96) of version 1. After the version come a block count and the
// blocks, each a slot index of the client's QnA_List followed by as many answers as that slot's set holds.
namespace QnA_Files {

// The name of the questionnaire file last chosen, with its extension and without its folder. Both
// messages name it.
inline QString QnAFile;
// The unread rest of the questionnaire file last read, current and first generation.
inline ValueFile::Reader QnARead;
inline ValueFile::OldReader QnAReadOld;

// The file's version is not the one its generation holds.
class VersionError : public velantry::RuntimeError {
public:
    explicit VersionError(double version)
        : RuntimeError(QStringLiteral("Unknown questionnaire file version ") + ValueFile::TextOf(version)),
          mVersion(version) {}
    double version() const { return mVersion; }

private:
    double mVersion;
};

// Asks for a questionnaire file and reads it into Module1::tmpSubject. A cancelled dialog changes nothing.
// A file of another version, or one that cannot be read whole (missing values, a block naming no answer
// set), is reported in a message box and leaves the client's answers exactly as they were; the program
// goes on either way.
void QA_OpenDAT();
// Reads the file at the path, chosen as a first-generation file, with the same messages.
void QA_OpenDATOld(const QString& path);

// Reads a whole questionnaire file of either generation and only then stores its answers in `subject`:
// the answer sets stay the same objects, each gets the values its blocks hold, and IsSet becomes true
// for every set that received a value. Throws VersionError, or velantry::RuntimeError for a damaged file;
// `subject` is then unchanged.
void ReadAnswers(const QByteArray& bytes, bool firstGeneration, SubjectData& subject);

} // namespace QnA_Files
