#include "exchange/ExportRun.h"

#include "app/DataSet.h"
#include "pages/ReportFiles.h"
#include "platform/FileQuestions.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "storage/FileSystem.h"

namespace ExportRun {

namespace {

const QString kSuffix = QStringLiteral(".moa");

QString sqlDate(const QDateTime& now) {
    return now.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Asks for the file to write. The dialog appends the suffix itself to a name that does not end in it, so
// that it confirms replacing the file that will really be written. Empty when the user cancelled.
QString askForFile(const QString& suggestedName) {
    const QString chosen = platform::GetSaveFileName(
        FileTypes::DialogFilter(QStringLiteral("MOLA Data (UTF8)")), platform::Paths::StartFolder(),
        suggestedName, QStringLiteral("moa"), {kSuffix});
    return chosen.isEmpty() ? QString() : ExchangeFileName(chosen);
}

} // namespace

QString ExchangeFileName(const QString& chosen) {
    return FileTypes::HasExtension(chosen, kSuffix) ? chosen : chosen + kSuffix;
}

QString SuggestedClientsName(const QDateTime& now) {
    return QStringLiteral("Exported Clients (") + sqlDate(now) + QStringLiteral(").moa");
}

QString SuggestedTestsName(const QString& fullName, const QDateTime& now) {
    // As the name box shows it: a "/" in the client's name would name a folder in the save dialog, and a
    // direction override would show the name's end backwards.
    return ReportFiles::SuggestedFileName(fullName + QStringLiteral(" - Tests (") + sqlDate(now) +
                                          QStringLiteral(").moa"));
}

Result ExportClients(const QList<bool>& checked, bool deleteToo) {
    const auto& subjects = Module1::Subjects;
    Module1::tmpSubjectList.clear();
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        if (i < static_cast<std::size_t>(checked.size()) && checked[static_cast<qsizetype>(i)])
            Module1::tmpSubjectList.push_back(subjects[i]);
    }
    if (Module1::tmpNumSubjects() < 1) {
        Module1::TMB = platform::MsgBox(QStringLiteral("You must choose at least one client to continue."),
                                        platform::IconInformation);
        return Result::NothingChosen;
    }
    const QString path = askForFile(SuggestedClientsName(vbSupportLib::Now()));
    if (path.isEmpty())
        return Result::DialogCancelled;
    if (FileSystem::RefusedAsExport(path))
        return Result::DataFileRefused;
    // A client leaves the data set only when the file that holds it was written whole.
    if (!FileSystem::ExportSubjectDAT(path))
        return Result::WriteFailed;
    if (deleteToo)
        DataSet::RemoveExported(Module1::tmpSubjectList);
    return Result::Written;
}

Result ExportTests(SubjectData& client, const QList<TestRow>& rows, bool deleteToo) {
    const auto testOf = [&client](qint64 tag) -> std::shared_ptr<TestData> {
        if (tag < 0 || tag >= client.NumTests())
            return nullptr;
        return client.Tests[static_cast<std::size_t>(tag)];
    };
    Module1::tmpTestList.clear();
    for (const TestRow& row : rows) {
        if (!row.checked)
            continue;
        if (std::shared_ptr<TestData> test = testOf(row.tag))
            Module1::tmpTestList.push_back(std::move(test));
    }
    if (Module1::tmpNumTests() < 1) {
        Module1::TMB = platform::MsgBox(QStringLiteral("You must choose at least one test to continue."),
                                        platform::IconInformation);
        return Result::NothingChosen;
    }
    const QString path = askForFile(SuggestedTestsName(client.FullName(), vbSupportLib::Now()));
    if (path.isEmpty())
        return Result::DialogCancelled;
    if (FileSystem::RefusedAsExport(path))
        return Result::DataFileRefused;
    // A test leaves the client only when the file that holds it was written whole.
    if (!FileSystem::ExportTestDAT(path))
        return Result::WriteFailed;
    if (deleteToo)
        DataSet::RemoveExported(client, Module1::tmpTestList);
    return Result::Written;
}

} // namespace ExportRun
