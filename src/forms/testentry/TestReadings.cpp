/*
 * Holds the rules behind the test data form's derived boxes, with texts going in and texts or
 * numbers coming out. They cover the pH average, the conductivity result and the reading worked
 * back from it, the adjusted carbohydrates, the ureas and the debris row mapping. Numbers are
 * parsed through NumberText and rounded through Module1::RoundTo before they are written, and
 * nothing here touches a widget.
 */
#include "forms/testentry/TestReadings.h"

#include "records/Module1.h"
#include "records/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace TestReadings {

namespace {
// Microsiemens and millisiemens divisors and the reading up to which a sample reads in millisiemens.
struct SaltScale {
    double micro;
    double milli;
    double threshold;
    int milliExtraPlaces; // decimals the millisiemens factor adds to a worked-back reading
};
// A diluted sample uses a threshold of 3, and a reading worked back in millisiemens gets 3 extra
// decimals. A concentrated sample uses 75 and adds 1 decimal.
SaltScale scaleFor(bool dilute) {
    if (dilute)
        return {25.0, 0.025, 3.0, 3};
    return {700.0, 0.7, 75.0, 1};
}

// Counts the characters after the first point: "6.83" gives 2 and "12" gives 0.
int decimalsOf(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
}
} // namespace

bool HoldsNumber(const QString& text) {
    return NumberText::ParseDouble(text).has_value();
}

double ValueOf(const QString& text) {
    return NumberText::LeadingNumber(text);
}

QString Shown(double value, int places) {
    return NumberText::Rounded(Module1::RoundTo(value, places), places);
}

std::optional<float> AveragePH(const QString& urine, const QString& saliva) {
    if (!HoldsNumber(urine) || !HoldsNumber(saliva))
        return std::nullopt;
    const auto u = static_cast<float>(ValueOf(urine));
    const auto s = static_cast<float>(ValueOf(saliva));
    // The sum is taken in double from the float readings. For example, urine 6.5 and saliva 7 give
    // (6.5 + 14) / 3 = 6.8333.
    return static_cast<float>((static_cast<double>(u) + 2.0 * static_cast<double>(s)) / 3.0);
}

SaltResult ResultFromReading(double reading, bool dilute) {
    const SaltScale scale = scaleFor(dilute);
    // A reading exactly at the threshold counts as millisiemens. With concentrate, 75 gives 75 /
    // 0.7 = 107.14, while 76 gives 76 / 700 = 0.109.
    const bool milli = !(reading > scale.threshold);
    return {static_cast<float>(reading / (milli ? scale.milli : scale.micro)), milli};
}

WorkedBack ReadingFromResult(const QString& resultText, bool dilute) {
    const SaltScale scale = scaleFor(dilute);
    // The typed result is narrowed to float precision before it is used, which is the precision
    // the form keeps its result in.
    const double result = static_cast<double>(static_cast<float>(ValueOf(resultText)));
    double reading = result * scale.micro;
    const bool milli = !(reading > scale.threshold);
    int exactPlaces = decimalsOf(resultText);
    // Example with concentrate: a result of 20 gives 20 × 700 = 14000, above 75, so it stays in
    // microsiemens. A result of 0.1 gives 70, which is not above 75, so it becomes 0.1 × 0.7 =
    // 0.07 with two exact places.
    if (milli) {
        reading = result * scale.milli;
        exactPlaces += scale.milliExtraPlaces;
    }
    // One place is what the box normally shows; keep more only when the rounded reading would give
    // another result than the one typed (near the unit threshold or in the millisiemens range).
    const int compared = std::max(decimalsOf(resultText), 1);
    const QString oneplace = Shown(reading, 1);
    const double back = ResultFromReading(ValueOf(oneplace), dilute).result;
    if (Module1::RoundTo(back, compared) == Module1::RoundTo(result, compared))
        return {oneplace, milli};
    // Example with dilute: "0.05" works back to 0.00125 in millisiemens. One place shows "0",
    // which reads back as a result of 0 and not 0.05, so 2 + 3 = 5 places are kept and the box
    // shows "0.00125".
    return {Shown(reading, std::max(exactPlaces, 1)), milli};
}

QString AdjustedCarbs(const QString& carbs, const QString& resultText) {
    if (carbs.isEmpty() || !HoldsNumber(carbs))
        return QStringLiteral("?");
    // Example: carbs 5 with a result of 25 gives 5 − (25 − 15) × 0.1 = 4. A result of exactly 15
    // leaves the carbs as typed.
    if (!resultText.isEmpty() && HoldsNumber(resultText) && ValueOf(resultText) > 15.0) {
        const double c = ValueOf(carbs);
        const double r = ValueOf(resultText);
        return Shown(c - (r - 15.0) * 0.1, 2);
    }
    return carbs;
}

Ureas UreaTexts(const QString& nitrate, const QString& ammonia, const QString& resultText, float saltResult) {
    Ureas out;
    if (!HoldsNumber(nitrate) || !HoldsNumber(ammonia))
        return out;
    const auto n = static_cast<float>(ValueOf(nitrate));
    const auto a = static_cast<float>(ValueOf(ammonia));
    const float total = a + n;
    out.total = Shown(static_cast<double>(total), 1);
    out.effective = out.total;
    // The result text only has to hold a number; the comparison with 35 uses the saltResult value
    // passed in. Example: nitrate 12 and ammonia 9 make 21, and with a result of 40 the effective
    // urea shows "23*".
    if (total >= 20.0f && !resultText.isEmpty() && HoldsNumber(resultText) && saltResult >= 35.0f) {
        out.effective = Shown(static_cast<double>(total) + 2.0, 1) + QLatin1Char('*');
        out.tooltip = QString::fromLatin1(EffectiveUreaTip);
    }
    return out;
}

// A code of −2 maps to row 0 and a code of 3 to row 5. DebrisCode reverses this without a range
// check, and the form calls it only with a selected row.
int DebrisRow(qint64 code) {
    return code >= -2 && code <= 3 ? static_cast<int>(code + 2) : -1;
}

qint64 DebrisCode(int row) {
    return static_cast<qint64>(row) - 2;
}

} // namespace TestReadings
