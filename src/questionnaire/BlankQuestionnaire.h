#pragma once

#include <QString>

// The blank "Health and Lifestyle History" form that a client fills in by hand: a fixed page built into
// the program (no client data), opened in the browser, which prints it as soon as it has loaded.
namespace BlankQuestionnaire {

// The file name of the page in the private temporary folder.
inline const QString FileName = QStringLiteral("HealthHist.htm");

// The page: one line of ASCII HTML. Its texts differ in places from the questions on screen (an extra
// sentence in the introduction, plain dashes, "&amp;" in the lifestyle heading): it is the printed form.
QString Page();

// Writes `html` whole to "HealthHist.htm" in the private temporary folder (replacing an earlier one) and
// returns the file's path. Throws velantry::RuntimeError with the system's reason and error number when
// the folder is not available or the file cannot be written; nothing half-written is left behind.
QString Write(const QString& html);

// The message shown when Write failed with the error `number` and `reason`, so that nothing was printed:
// the words of the other temporary pages, with the reason unless the disk is full.
QString NotPrintedMessage(int number, const QString& reason);

} // namespace BlankQuestionnaire
