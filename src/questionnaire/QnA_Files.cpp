#include "questionnaire/QnA_Files.h"

#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <vector>

namespace QnA_Files {

namespace {

// The answers a file holds for each slot of QnA_List, gathered before anything is stored. A later block
// for the same slot replaces an earlier one, as storing them one after the other would. Nothing here is
// sized by a number from the file: a slot's answers grow value by value as they are read.
using StagedAnswers =
    std::array<std::optional<std::vector<QString>>, std::tuple_size_v<decltype(SubjectData::QnA_List)>>;

// The fewest values a block can hold: its index and the answers of the smallest answer set.
qint64 fewestValuesPerBlock(const SubjectData& subject) {
    qint64 fewest = -1;
    for (const auto& set : subject.QnA_List) {
        if (set && (fewest < 0 || set->NumVals() < fewest))
            fewest = set->NumVals();
    }
    return 1 + std::max<qint64>(fewest, 0);
}

template <typename R>
StagedAnswers readBlocks(R& reader, double acceptedVersion, const SubjectData& subject) {
    const double version = ValueFile::ToDouble(reader.Next());
    if (version != acceptedVersion)
        throw VersionError(version);

    // A count of 0 or less holds no block; one that is no whole number, or more than the rest of the
    // file can hold, makes the file a damaged one.
    const QString countText = reader.Next();
    const std::optional<qint64> blocks = ValueFile::ParseCount(countText);
    if (!blocks || *blocks > reader.Remaining() / fewestValuesPerBlock(subject))
        ValueFile::BadCount(countText);

    StagedAnswers staged;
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
        staged[static_cast<std::size_t>(*index)] = std::move(answers);
    }
    return staged;
}

void store(const StagedAnswers& staged, SubjectData& subject) {
    for (std::size_t slot = 0; slot < staged.size(); ++slot) {
        if (!staged[slot])
            continue;
        QnA_Data& target = *subject.QnA_List[slot];
        for (std::size_t i = 0; i < staged[slot]->size(); ++i) {
            target.Value[i] = (*staged[slot])[i];
            target.IsSet = true;
        }
    }
}

void showVersionMessage(double version) {
    Module1::TMB =
        platform::MsgBox(QnAFile + QStringLiteral(" file version of ") + ValueFile::TextOf(version) +
                             QStringLiteral(" does not match any known versions! Exiting."),
                         platform::IconStop, QStringLiteral("Error!"));
}

void showLoadError() {
    Module1::TMB = platform::MsgBox(QStringLiteral("File error attempting to load ") + QnAFile +
                                        QStringLiteral(" file! The file may have been corrupted. The program "
                                                       "will attempt to continue, but may have problems."),
                                    platform::IconStop, QStringLiteral("Error!"));
}

// Reads the file at the path into Module1::tmpSubject and reports a failure. The client's answers change
// only when the whole file was read.
void load(const QString& path, bool firstGeneration) {
    try {
        if (!Module1::tmpSubject)
            throw velantry::RuntimeError(QStringLiteral("No client to load the answers into."));
        ReadAnswers(FileSystem::ReadWholeFile(path), firstGeneration, *Module1::tmpSubject);
    } catch (const VersionError& e) {
        showVersionMessage(e.version());
    } catch (const velantry::RuntimeError&) {
        showLoadError();
    } catch (const std::bad_alloc&) {
        showLoadError();
    }
}

} // namespace

void ReadAnswers(const QByteArray& bytes, bool firstGeneration, SubjectData& subject) {
    StagedAnswers staged;
    if (firstGeneration) {
        QnAReadOld = ValueFile::OldReader(bytes);
        staged = readBlocks(QnAReadOld, 1.0, subject);
    } else {
        QnARead = ValueFile::Reader::FromUtf8(bytes);
        staged = readBlocks(QnARead, 2.0, subject);
    }
    store(staged, subject);
}

void QA_OpenDAT() {
    FileTypes::_Initialize();
    const QString path =
        platform::GetOpenFileName(FileTypes::DialogFilter(FileTypes::OrvelQnABoth()->DisplayName));
    if (path.isEmpty())
        return;
    QnAFile = QFileInfo(path).fileName();
    if (FileTypes::TypeOfFile(path) == FileTypes::OrvelQnA()->DisplayName) {
        QA_OpenDATOld(path);
        return;
    }
    load(path, false);
}

void QA_OpenDATOld(const QString& path) {
    load(path, true);
}

} // namespace QnA_Files
