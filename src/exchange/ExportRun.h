#pragma once

#include "records/SubjectData.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the "Export Clients" and "Export Tests" windows do when their main button is pressed, apart from
// reading their check boxes and closing: hand the checked records over, ask for the file, write it
// through the exchange writers and, on request, remove what was written.
namespace ExportRun {

// The name an exchange file is written under: the chosen name with ".moa" appended unless its file name
// already ends in ".moa" in any letter case ("Tests.txt" becomes "Tests.txt.moa", "Tests.MOA" stays).
QString ExchangeFileName(const QString& chosen);

// The names the save dialog suggests, dated with the day of `now`:
// "Exported Clients (2024-03-05).moa" and "<full name> - Tests (2024-03-05).moa", the latter as the name
// box shows it (ReportFiles::SuggestedFileName: one line, no format characters, no "/").
QString SuggestedClientsName(const QDateTime& now);
QString SuggestedTestsName(const QString& fullName, const QDateTime& now);

enum class Result {
    NothingChosen,   // the notice was shown; the window stays open
    DialogCancelled, // the save dialog was cancelled; the window stays open
    DataFileRefused, // the chosen file is the data file: the message was shown, nothing was written or
                     // removed; the window stays open
    Written,         // the file was written (and the records removed when asked); the window closes
    WriteFailed,     // the writer reported the failure; nothing was removed; the window closes
};

// Exports the clients of Module1::Subjects whose rows are checked (row i is client i), in data-set
// order, through Module1::tmpSubjectList. With `deleteToo` the exported clients leave the data set
// (DataSet::RemoveExported) once the file has been written whole; the others keep their order.
Result ExportClients(const QList<bool>& checked, bool deleteToo);

// One row of the test list: the index of its test in the client's Tests and its check box.
struct TestRow {
    qint64 tag = -1;
    bool checked = false;
};

// Exports the checked tests of `client`, in list order and each found through its row's tag, through
// Module1::tmpTestList. With `deleteToo` the exported tests leave the client (DataSet::RemoveExported)
// once the file has been written whole; the others keep their order.
Result ExportTests(SubjectData& client, const QList<TestRow>& rows, bool deleteToo);

} // namespace ExportRun
