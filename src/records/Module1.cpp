/*
 * Resets the shared program state, converts between US and metric units, and rounds and labels BMI
 * values; RoundTo goes through decimal text so that its rounding matches formatting.
 */
#include "records/Module1.h"

#include "records/NumberText.h"

#include <cmath>

namespace Module1 {

// Clears the data set and every hand-over, restores each preference and flag to its start value
// and drops the random generator, leaving rand null.
void ResetState() {
    Subjects.clear();
    tmpSubject.reset();
    tmpTest.reset();
    tmpSubjectList.clear();
    tmpTestList.clear();
    ChartNow = false;
    tmpVar = QVariant();
    TMB = 0;
    SortSubjectsByLastName = false;
    printSubOnlyTests = false;
    printChartExtraInfo = false;
    printChartRecommendations = false;
    printChartListAllTests = false;
    printChartNoLines = false;
    Save_On_Exit = true;
    ShowingPrintC = false;
    ShowingPrintS = false;
    ShowingPrintContact = false;
    ProgramVersion.clear();
    TabChar.clear();
    rand.reset();
}

float ConvertLbsToKG(float pounds) {
    return static_cast<float>(static_cast<double>(pounds) * 0.45359237);
}

float ConvertKGToLbs(float kilograms) {
    if (kilograms == 0.0f)
        return 0.0f;
    return static_cast<float>(static_cast<double>(kilograms) / 0.45359237);
}

float ConvertInchesToMeters(float inches) {
    if (inches == 0.0f)
        return 0.0f;
    return static_cast<float>(static_cast<double>(inches) / 39.37007874);
}

float ConvertMetersToInches(float meters) {
    return static_cast<float>(static_cast<double>(meters) * 39.37);
}

// NaN and infinities come back unchanged, a negative places count acts as zero, and text that
// fails to parse gives back the value as it was passed in.
double RoundTo(double value, qint64 places) {
    if (!std::isfinite(value))
        return value;
    // Written with exactly `places` decimals and read back: the text is rounded from the exact binary
    // value, which is what rounding "as formatted" means.
    const QString text = NumberText::Fixed(value, static_cast<int>(places < 0 ? 0 : places));
    return NumberText::ParseDouble(text).value_or(value);
}

QString GetBMIText(float bmi, qint64 /*gender*/) {
    QString text = NumberText::Rounded(RoundTo(static_cast<double>(bmi), 1), 1);
    // The category uses the unrounded value: 30.04 rounds to 30.0 yet is labelled " - OB", and
    // exactly 28.0 falls to " - H".
    if (bmi > 30.0f)
        text += QStringLiteral(" - OB");
    else if (bmi > 28.0f)
        text += QStringLiteral(" - OW");
    else if (bmi > 19.0f)
        text += QStringLiteral(" - H");
    else
        text += QStringLiteral(" - UW");
    return text;
}

} // namespace Module1
