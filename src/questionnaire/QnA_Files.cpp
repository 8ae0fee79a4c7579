#include "questionnaire/QnA_Files.h"

#include "platform/FileQuestions.h"
#include "platform/MessageBox.h"
#include "records/Errors.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "storage/ValueFile.h"

#include <algorithm>
#include <new>

namespace QnA_Files {

namespace {

// The fewest values a block can hold: its index and the answers of the smallest answer set.
qint64 fewestValuesPerBlock(const SubjectData& subject) {
    qint64 fewest = -1;
    for (const auto& set : subject.QnA_List) {
        if (set && (fewest < 0 || set->NumVals() < fewest))
            fewest = set->NumVals();
    }
    return 1 + std::max<qint64>(fewest, 0);
}

// The version of the questionnaire files of a generation: 1 for first-generation files, 2 for current ones.
double versionOf(bool firstGeneration) {
    return firstGeneration ? 1.0 : 2.0;
}

// A file of a version other than its generation's, whether its whole text was read or only its beginning
// was looked at: that version, nothing else.
Content ofUnknownVersion(double version) {
    Content content;
    content.failure = Failure::UnknownVersion;
    content.version = version;
    return content;
}

// The version, then the blocks into `content.answers`. A later block for the same slot replaces an
// earlier one, as storing them one after the other would. Nothing here is sized by a number from the
// file: a slot's answers grow value by value as they are read.
template <typename R>
void readBlocks(R& reader, bool firstGeneration, const SubjectData& subject, Content& content) {
    content.version = ValueFile::ToDouble(reader.Next());
    if (content.version != versionOf(firstGeneration)) {
        content = ofUnknownVersion(content.version);
        return;
    }

    // A count of 0 or less holds no block; one that is no whole number, or more than the rest of the
    // file can hold, makes the file a damaged one.
    const QString countText = reader.Next();
    const std::optional<qint64> blocks = ValueFile::ParseCount(countText);
    if (!blocks || *blocks > reader.Remaining() / fewestValuesPerBlock(subject))
        ValueFile::BadCount(countText);

    for (qint64 block = 0; block < *blocks; ++block) {
        const QString indexText = reader.Next();
        const std::optional<qint64> index = ValueFile::ParseCount(indexText);
        if (!index || *index < 0 || *index >= static_cast<qint64>(subject.QnA_List.size()) ||
            !subject.QnA_List[static_cast<std::size_t>(*index)])
            throw velantry::OutOfBoundsError(QStringLiteral("Questionnaire slot ") + indexText +
                                             QStringLiteral(" holds no answer set."));
        const QnA_Data& target = *subject.QnA_List[static_cast<std::size_t>(*index)];
        std::vector<QString> answers;
        for (qint64 i = 0; i < target.NumVals(); ++i)
            answers.push_back(reader.Next());
        content.answers[static_cast<std::size_t>(*index)] = std::move(answers);
    }
}

Content damaged() {
    Content content;
    content.failure = Failure::Damaged;
    return content;
}

Content notRead(const QString& why, const QString& furtherInfo) {
    Content content;
    content.failure = Failure::NotRead;
    content.why = why;
    content.furtherInfo = furtherInfo;
    return content;
}

// The file at the path read as a questionnaire file. The file must begin with the version of its
// generation: anything else is refused after its first bytes, whatever its size (FileSystem::ReadFile),
// and one of another version is answered as any file of that version is.
Content readFile(const QString& path, bool firstGeneration, const SubjectData& subject) {
    const FileSystem::Beginning beginning(
        firstGeneration, [firstGeneration](double version) { return version == versionOf(firstGeneration); },
        QStringLiteral("a questionnaire file"));
    QByteArray bytes;
    try {
        bytes = FileSystem::ReadFile(path, beginning);
    } catch (const FileSystem::VersionNotTaken& e) {
        return ofUnknownVersion(e.version());
    } catch (const FileSystem::FileNotRead& e) {
        return notRead(e.message(), e.FurtherInfo());
    }
    return Read(bytes, firstGeneration, subject);
}

} // namespace

Content Read(const QByteArray& bytes, bool firstGeneration, const SubjectData& subject) {
    Content content;
    try {
        if (firstGeneration) {
            ValueFile::OldReader reader(bytes);
            readBlocks(reader, true, subject, content);
        } else {
            ValueFile::Reader reader = ValueFile::Reader::FromUtf8(bytes);
            readBlocks(reader, false, subject, content);
        }
    } catch (const velantry::RuntimeError&) {
        return damaged();
    } catch (const std::bad_alloc&) {
        return notRead(QStringLiteral("There is not enough memory to read it."), QString());
    }
    if (!content.ok())
        content.answers = {};
    return content;
}

Content QA_OpenDAT(const SubjectData& subject) {
    FileTypes::_Initialize();
    const QString path =
        platform::GetOpenFileName(FileTypes::DialogFilter(FileTypes::OrvelQnABoth()->DisplayName));
    if (path.isEmpty())
        return {};
    // The name after the last "/" of the dialog's absolute path; not through QFileInfo, which refuses a
    // path holding U+0000 (that path is refused by the read, nothing is read under it).
    QnAFile = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (FileTypes::TypeOfFile(path) == FileTypes::OrvelQnA()->DisplayName)
        return QA_OpenDATOld(path, subject);
    return readFile(path, false, subject);
}

Content QA_OpenDATOld(const QString& path, const SubjectData& subject) {
    return readFile(path, true, subject);
}

void Apply(const Content& content, SubjectData& subject) {
    switch (content.failure) {
    case Failure::None:
        for (std::size_t slot = 0; slot < content.answers.size(); ++slot) {
            if (!content.answers[slot] || !subject.QnA_List[slot])
                continue;
            QnA_Data& target = *subject.QnA_List[slot];
            const std::vector<QString>& values = *content.answers[slot];
            for (std::size_t i = 0; i < values.size() && i < target.Value.size(); ++i) {
                target.Value[i] = values[i];
                target.IsSet = true;
            }
        }
        return;
    case Failure::UnknownVersion:
        Module1::TMB = platform::MsgBox(
            QnAFile + QStringLiteral(" file version of ") + ValueFile::TextOf(content.version) +
                QStringLiteral(" does not match any known versions! Load abandoned."),
            platform::IconStop, QStringLiteral("Error!"));
        return;
    case Failure::Damaged:
        Module1::TMB =
            platform::MsgBox(QStringLiteral("File error attempting to load ") + QnAFile +
                                 QStringLiteral(" file! The file may have been corrupted. The program "
                                                "will attempt to continue, but may have problems."),
                             platform::IconStop, QStringLiteral("Error!"));
        return;
    case Failure::NotRead:
        // Nothing of the file was seen, so it is not called damaged. Not named by QnAFile either: `why`
        // names the file where that helps, and a name holding U+0000 is not shown at all.
        Module1::TMB =
            platform::MsgBox(QStringLiteral("File error attempting to load the questionnaire file! ") +
                                 content.why + QStringLiteral(" Load abandoned.") + content.furtherInfo,
                             platform::IconStop, QStringLiteral("Error!"));
        return;
    }
}

} // namespace QnA_Files
