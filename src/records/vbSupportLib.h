#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace vbSupportLib {

// Set once a date notice has been shown (ShowDateNotice); never reset during a run.
inline bool dateErrorShown = false;

// What the fallback parse of an old date text has to tell the user: nothing, that dates may need
// correcting (the text had three date fields), or that they need correcting (it had another number).
enum class DateNotice { None, Complications, Error };

// A text of `count` blanks; none for a count of 0 or less.
QString Space(qint64 count);
// The current date and time (the platform clock, which tests can fix).
QDateTime Now();
// Reads the date-and-time texts of files older than version 1.4: a date part, a blank, a time part and
// optionally a blank and an AM/PM marker. The system's parse takes the user's date forms, a year of one
// or two digits in its short form read as 2000 to 2029 or 1930 to 1999. A date it rejects is read field by
// field, and `notice`, when still None, becomes the notice for the text; nothing is shown (a file's reader
// hands the notice back with its result, and the caller shows it with ShowDateNotice). Fields that name no
// date give an invalid QDateTime (no date), never today's date. A text without a time part throws
// velantry::OutOfBoundsError, after `notice` has been set.
QDateTime VBStringToDate(const QString& text, DateNotice& notice);
// Shows the message box of the notice, unless one was shown before in this run (dateErrorShown), so
// that a run shows at most one, the first it met; the answer goes to Module1::TMB. None shows nothing.
void ShowDateNotice(DateNotice notice);

} // namespace vbSupportLib

// Hooks that bracket printing; they do nothing.
namespace IE_Print {
inline void Backup() {}
inline void Prepare(float, float, float, float) {}
inline void Restore() {}
} // namespace IE_Print
