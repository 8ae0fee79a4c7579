#include "forms/client/BMIEntry.h"

#include "records/Module1.h"
#include "records/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {
const QString kInches = QStringLiteral("inches");
const QString kLbs = QStringLiteral("lbs");
const QString kMeters = QStringLiteral("meters");
const QString kKg = QStringLiteral("kg");

// A box's value as a Single: its number when it is numeric, else 0 (also when empty).
float valueOf(const QString& text) {
    return BMIEntry::IsNumeric(text) ? static_cast<float>(BMIEntry::ReadNumber(text)) : 0.0f;
}
} // namespace

bool BMIEntry::IsNumeric(const QString& text) {
    const auto value = NumberText::ParseDouble(text);
    return value.has_value() && std::isfinite(*value);
}

double BMIEntry::ReadNumber(const QString& text) {
    return NumberText::LeadingNumber(text);
}

QString BMIEntry::FormatWhole(double value) {
    const QString text = NumberText::Fixed(value, 0);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString BMIEntry::FormatThousandths(double value) {
    const QString text = NumberText::Fixed(value, 3);
    return text == QStringLiteral("-0.000") ? QStringLiteral("0.000") : text;
}

QString BMIEntry::USValueText(float value) {
    if (!(value > 0.0f))
        return QString();
    return NumberText::Plain(value);
}

void BMIEntry::GotFocus(Box box) {
    switch (box) {
    case Box::HeightFeet:
        LastTyped = kInches;
        break;
    case Box::HeightInches: {
        LastTyped = kInches;
        const QString text = mView.Text(box);
        if (!text.isEmpty() && ReadNumber(text) == 0.0)
            mView.SelectAll(box);
        break;
    }
    case Box::WeightLbs:
        LastTyped = kLbs;
        break;
    case Box::HeightMeters:
        LastTyped = kMeters;
        break;
    case Box::WeightKg:
        LastTyped = kKg;
        break;
    }
}

void BMIEntry::TextChange(Box box) {
    const int caret = mView.CaretPosition(box);
    mView.ScanText(box);
    const QString text = mView.Text(box);
    switch (box) {
    case Box::HeightFeet:
    case Box::HeightInches:
        // An empty US box converts as 0; a text that is no number leaves the metric box alone.
        if (LastTyped == kMeters || !(text.isEmpty() || IsNumeric(text)))
            return;
        HeightToMeters();
        break;
    case Box::WeightLbs:
        if (LastTyped == kKg || !(text.isEmpty() || IsNumeric(text)))
            return;
        PoundsToKilograms();
        break;
    case Box::HeightMeters:
        // An empty metric box converts nothing, but the BMI follows it either way.
        if (LastTyped == kInches || !IsNumeric(text)) {
            GetBMI();
            return;
        }
        MetersToFeetInches();
        GetBMI();
        break;
    case Box::WeightKg:
        if (LastTyped == kLbs || !IsNumeric(text)) {
            GetBMI();
            return;
        }
        KilogramsToPounds();
        GetBMI();
        break;
    }
    mView.SetCaretPosition(box, caret);
}

void BMIEntry::HeightToMeters() {
    const float feet = valueOf(mView.Text(Box::HeightFeet));
    const float inches = valueOf(mView.Text(Box::HeightInches));
    const auto total = static_cast<float>(static_cast<double>(feet) * 12.0 + static_cast<double>(inches));
    const float meters = Module1::ConvertInchesToMeters(total);
    mView.SetText(Box::HeightMeters, FormatThousandths(static_cast<double>(meters)));
}

void BMIEntry::PoundsToKilograms() {
    const float pounds = valueOf(mView.Text(Box::WeightLbs));
    const float kilograms = Module1::ConvertLbsToKG(pounds);
    mView.SetText(Box::WeightKg, FormatThousandths(static_cast<double>(kilograms)));
}

void BMIEntry::MetersToFeetInches() {
    const auto meters = static_cast<float>(ReadNumber(mView.Text(Box::HeightMeters)));
    const float inches = Module1::ConvertMetersToInches(meters);
    // Whole feet from the whole inches; the rest keeps the inches' fraction and is shown rounded to a
    // whole inch. A rest that rounds up to 12 is a whole foot: it carries into the feet, so that the
    // inches never read 12 (1.82 m is 6 feet 0 inches, not 5 feet 12 inches).
    auto feet = static_cast<float>(std::trunc(std::trunc(static_cast<double>(inches)) / 12.0));
    const auto rest = static_cast<float>(static_cast<double>(inches) - static_cast<double>(feet) * 12.0);
    QString restText = FormatWhole(static_cast<double>(rest));
    if (ReadNumber(restText) >= 12.0) {
        feet += 1.0f;
        restText = FormatWhole(0.0);
    }
    mView.SetText(Box::HeightFeet, FormatWhole(static_cast<double>(feet)));
    mView.SetText(Box::HeightInches, restText);
}

void BMIEntry::KilogramsToPounds() {
    const auto kilograms = static_cast<float>(ReadNumber(mView.Text(Box::WeightKg)));
    mView.SetText(Box::WeightLbs, FormatWhole(static_cast<double>(Module1::ConvertKGToLbs(kilograms))));
}

void BMIEntry::UserEdited(Box box) {
    if (box == Box::WeightLbs || box == Box::WeightKg)
        WeightEdited = true;
    else
        HeightEdited = true;
}

void BMIEntry::GetBMI() {
    if (mLoadedBMI && !HeightEdited && !WeightEdited) {
        const float loaded = *mLoadedBMI;
        BMIVal = loaded > 0.0f ? loaded : 0.0f;
        mView.SetBMIText(BMIVal > 0.0f ? Module1::GetBMIText(BMIVal, mView.Gender()) : QStringLiteral("?"));
        return;
    }
    const QString metersText = mView.Text(Box::HeightMeters);
    const QString kilogramsText = mView.Text(Box::WeightKg);
    if (metersText.isEmpty() || kilogramsText.isEmpty() || !IsNumeric(metersText) ||
        !IsNumeric(kilogramsText) || ReadNumber(metersText) < 0.76 || ReadNumber(kilogramsText) < 15.0) {
        mView.SetBMIText(QStringLiteral("?"));
        BMIVal = 0;
        return;
    }
    const double meters = ReadNumber(metersText);
    const double kilograms = ReadNumber(kilogramsText);
    BMIVal = static_cast<float>(kilograms / (meters * meters));
    mView.SetBMIText(Module1::GetBMIText(BMIVal, mView.Gender()));
}

void BMIEntry::LoadUS(float heightFeet, float heightInches, float weightPounds, float bmi) {
    HeightEdited = false;
    WeightEdited = false;
    mLoadedBMI = bmi;
    mView.SetText(Box::HeightMeters, QString());
    mView.SetText(Box::WeightKg, QString());

    LastTyped = kInches;
    mView.SetText(Box::HeightFeet, USValueText(heightFeet));
    mView.SetText(Box::HeightInches, USValueText(heightInches));
    // A US box that already showed the record's value raised no change and so filled nothing: bring the
    // meters box to the conversion of the US boxes (empty when both are empty) in any case.
    if (mView.Text(Box::HeightFeet).isEmpty() && mView.Text(Box::HeightInches).isEmpty())
        mView.SetText(Box::HeightMeters, QString());
    else
        HeightToMeters();

    LastTyped = kLbs;
    mView.SetText(Box::WeightLbs, USValueText(weightPounds));
    if (mView.Text(Box::WeightLbs).isEmpty())
        mView.SetText(Box::WeightKg, QString());
    else
        PoundsToKilograms();

    GetBMI();
}
