#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"

#include <QRandomGenerator>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// The program's process-wide state: the data set, the records and lists that windows hand to one
// another, the preferences stored in the data file, the exit and window flags, the version text and the
// run's random generator. Everything runs on the user-interface thread.
namespace Module1 {

// The data set: every stored client. The count is the vector's size.
inline std::vector<std::shared_ptr<SubjectData>> Subjects;
inline qint64 NumSubjects() {
    return static_cast<qint64>(Subjects.size());
}

// Hand-over between windows.
inline std::shared_ptr<SubjectData> tmpSubject;
inline std::shared_ptr<TestData> tmpTest;
inline std::vector<std::shared_ptr<SubjectData>> tmpSubjectList;
inline qint64 tmpNumSubjects() {
    return static_cast<qint64>(tmpSubjectList.size());
}
inline std::vector<std::shared_ptr<TestData>> tmpTestList;
inline qint64 tmpNumTests() {
    return static_cast<qint64>(tmpTestList.size());
}
inline bool ChartNow = false;
inline QVariant tmpVar;
inline qint64 TMB = 0; // answer code of the last message box

// Preferences, stored in the data file.
inline bool SortSubjectsByLastName = false;
inline bool printSubOnlyTests = false;
inline bool printChartExtraInfo = false;
inline bool printChartRecommendations = false;
inline bool printChartListAllTests = false;
inline bool printChartNoLines = false;

// While false, nothing writes the data file (a load failure ends the program without saving).
inline bool Save_On_Exit = true;
inline bool ShowingPrintC = false;
inline bool ShowingPrintS = false;
inline bool ShowingPrintContact = false;
inline QString ProgramVersion;
inline QString TabChar;
inline std::shared_ptr<QRandomGenerator> rand;

// Puts every property back to its start value (start of a run; tests).
void ResetState();

// Unit conversions between the US and the metric boxes of the client and BMI forms.
float ConvertLbsToKG(float pounds);
float ConvertKGToLbs(float kilograms);
float ConvertInchesToMeters(float inches);
float ConvertMetersToInches(float meters);

// The value rounded to `places` decimals (1 or 2), to the nearest multiple of the Double itself; exact
// halves of the binary value round to even.
double RoundTo(double value, qint64 places);

// The BMI to one decimal with its category: " - OB" above 30, " - OW" above 28, " - H" above 19,
// otherwise " - UW". The gender has no effect.
QString GetBMIText(float bmi, qint64 gender);

} // namespace Module1
