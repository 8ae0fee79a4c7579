#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace vbSupportLib {

// Set by the first date text of the run that needed the fallback parse; never reset during a run.
inline bool dateErrorShown = false;

// A text of `count` blanks; none for a count of 0 or less.
QString Space(qint64 count);
// The current date and time (the platform clock, which tests can fix).
QDateTime Now();
// Reads the date-and-time texts of files older than version 1.4: a date part, a blank, a time part and
// optionally a blank and an AM/PM marker. The system's parse takes the user's date forms, a year of one
// or two digits in its short form read as 2000 to 2029 or 1930 to 1999. A date it rejects is read field by
// field and the user is told once per run; fields that name no date give an invalid QDateTime (no date),
// never today's date. A text without a time part throws velantry::OutOfBoundsError.
QDateTime VBStringToDate(const QString& text);

} // namespace vbSupportLib

// Hooks that bracket printing; they do nothing.
namespace IE_Print {
inline void Backup() {}
inline void Prepare(float, float, float, float) {}
inline void Restore() {}
} // namespace IE_Print
