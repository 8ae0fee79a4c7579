/*
 * Derives a test's readings from its stored fields and renders them as display text. SaltsResult
 * feeds SugarsAdj, UreasEffective and the salts text. The text methods round with Module1::RoundTo
 * and then write through NumberText. CheckMatch compares both stored and derived values, and a NaN
 * reading matches anything.
 */
#include "records/TestData.h"

#include "records/CompareText.h"
#include "records/Module1.h"
#include "records/NumberText.h"

namespace {
// Singles differ only when one is less or greater than the other: a NaN matches anything.
bool singleDiffers(float a, float b) {
    return a < b || a > b;
}

QString phText(float value) {
    // pH always shows two decimals, so 7 gives "7.00", while the other readings drop trailing
    // zeros through Rounded.
    return NumberText::Fixed(Module1::RoundTo(static_cast<double>(value), 2), 2);
}
} // namespace

QString DebrisText(qint64 code) {
    switch (code) {
    case -1:
        return QStringLiteral("<4M");
    case 0:
        return QStringLiteral("4M");
    case 1:
        return QStringLiteral("4M+");
    case 2:
        return QStringLiteral("4M++");
    case 3:
        return QStringLiteral("4M+++");
    default:
        return QStringLiteral(".04M");
    }
}

float TestData::APH() const {
    // Saliva pH weighs twice: urine 6.0 and saliva 7.5 give (6 + 15) / 3 = 7.0.
    return static_cast<float>((static_cast<double>(UPH) + 2.0 * static_cast<double>(SPH)) / 3.0);
}

float TestData::SaltsResult() const {
    // SaltsIn alone picks the divisor: dilute 2 gives 2 / 0.025 = 80 and dilute 5 gives 5 / 25 =
    // 0.2; undiluted 7 gives 10 and 140 gives 0.2.
    if (SaltsDilute) {
        if (SaltsIn > 3.0f)
            return SaltsIn / 25.0f;
        return static_cast<float>(static_cast<double>(SaltsIn) / 0.025);
    }
    if (SaltsIn > 75.0f)
        return SaltsIn / 700.0f;
    return static_cast<float>(static_cast<double>(SaltsIn) / 0.7);
}

float TestData::SugarsAdj() const {
    const float s = SaltsResult();
    if (s > 15.0f)
        return static_cast<float>(static_cast<double>(Sugars) - (static_cast<double>(s) - 15.0) * 0.1);
    return Sugars;
}

float TestData::UreasT() const {
    return UreasA + UreasN;
}

float TestData::UreasEffective() const {
    // Urea ammonia 1 and nitrate 1.5 with salts 35 give 2.5 + 2 = 4.5.
    if (SaltsResult() >= 35.0f)
        return UreasT() + 2.0f;
    return UreasT();
}

QString TestData::TextBMI(qint64 gender) const {
    return Module1::GetBMIText(BMIValue, gender);
}

QString TestData::TextSugars() const {
    // Sugars 3.5 reads "3.5" and 4 reads "4".
    return NumberText::Rounded(Module1::RoundTo(static_cast<double>(Sugars), 2), 2);
}

QString TestData::TextUPH() const {
    return phText(UPH);
}
QString TestData::TextSPH() const {
    return phText(SPH);
}

QString TestData::TextSalts() const {
    return NumberText::Rounded(Module1::RoundTo(static_cast<double>(SaltsResult()), 1), 1) +
           QStringLiteral(" C");
}

QString TestData::TextUreasA() const {
    return NumberText::Rounded(Module1::RoundTo(static_cast<double>(UreasA), 1), 1);
}

QString TestData::TextUreasN() const {
    return NumberText::Rounded(Module1::RoundTo(static_cast<double>(UreasN), 1), 1);
}

QString TestData::TextUreasT() const {
    return NumberText::Rounded(Module1::RoundTo(static_cast<double>(UreasT()), 1), 1);
}

QString TestData::TextDebris() const {
    return DebrisText(Debris);
}

bool TestData::IsUntouchedNew() const {
    return UPH == 0.0f && !TDate.has_value();
}

bool TestData::CheckMatch(const TestData& other) const {
    // Derived readings are compared as well as stored ones; a NaN on either side counts as equal.
    if (singleDiffers(APH(), other.APH()) || singleDiffers(BMIValue, other.BMIValue) ||
        singleDiffers(BPD, other.BPD) || singleDiffers(BPM, other.BPM) || singleDiffers(BPS, other.BPS))
        return false;
    if (!CompareText::Equal(Comments, other.Comments))
        return false;
    if (Debris != other.Debris || SaltsDilute != other.SaltsDilute)
        return false;
    if (singleDiffers(SaltsIn, other.SaltsIn) || singleDiffers(SaltsResult(), other.SaltsResult()) ||
        singleDiffers(SPH, other.SPH) || singleDiffers(Sugars, other.Sugars) ||
        singleDiffers(SugarsAdj(), other.SugarsAdj()))
        return false;
    // Dates must be both absent or both present; the dereference below runs only after that check.
    if (TDate.has_value() != other.TDate.has_value())
        return false;
    if (TDate && *TDate != *other.TDate)
        return false;
    if (singleDiffers(UPH, other.UPH) || singleDiffers(UreasA, other.UreasA) ||
        singleDiffers(UreasN, other.UreasN) || singleDiffers(UreasT(), other.UreasT()))
        return false;
    return CompareText::Equal(Temperature, other.Temperature);
}
