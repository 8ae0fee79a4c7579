#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The readings that the test data form derives from what is typed into its boxes, computed from the
// boxes' texts so that the rules can be checked without a window. Every text here is the text of a
// numeric entry box: digits with at most one point, or empty.
namespace TestReadings {

// True when the whole text reads as a number; the empty text and a lone point never do.
bool HoldsNumber(const QString& text);
// The number the text reads as; 0 for the empty text and a lone point.
double ValueOf(const QString& text);
// The value rounded to `places` decimals, written without trailing zeros (6.83, 7.5, 12).
QString Shown(double value, int places);

// Average pH (urine + 2 x saliva) / 3, or nothing when either box holds no number.
std::optional<float> AveragePH(const QString& urine, const QString& saliva);

// The conductivity result worked out from a meter reading, with the unit the reading was taken in:
// a diluted sample reads above 3 in microsiemens (result = reading / 25) and up to 3 in millisiemens
// (reading / 0.025); a concentrated one above 75 in microsiemens (/ 700), otherwise in millisiemens
// (/ 0.7).
struct SaltResult {
    float result = 0;
    bool milliSiemens = false;
};
SaltResult ResultFromReading(double reading, bool dilute);

// The meter reading that gives a typed result, as the text the reading box shows. The reading is worked
// back with the microsiemens factor unless that reading falls in the millisiemens range, in which case
// the millisiemens factor is used, so that the reading, read again, gives the typed result. It is shown
// to one place unless one place would no longer give the typed result back.
struct WorkedBack {
    QString readingText;
    bool milliSiemens = false;
};
WorkedBack ReadingFromResult(const QString& resultText, bool dilute);

// Adjusted carbohydrates: "?" without a usable carbohydrate reading; 0.1 less for each result unit
// above 15 (to two places); otherwise the carbohydrate text as it stands.
QString AdjustedCarbs(const QString& carbs, const QString& resultText);

// Total and effective urea. Both are empty when either reading holds no number. The effective urea is
// the total increased by 2, marked "*" and explained by the tooltip, when the total is 20 or more and
// the conductivity result is 35 or more.
struct Ureas {
    QString total;
    QString effective;
    QString tooltip;
};
Ureas UreaTexts(const QString& nitrate, const QString& ammonia, const QString& resultText, float saltResult);

inline const char* const EffectiveUreaTip =
    "* Since Conductivity is 35C or higher and total Urea is 20 or higher, Effective Urea is increased by 2.";

// The debris list's rows stand for the codes -2 to 3 (row = code + 2). A code outside that range has
// no row (-1).
int DebrisRow(qint64 code);
qint64 DebrisCode(int row);

} // namespace TestReadings
