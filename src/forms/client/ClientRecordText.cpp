/*
 * Helpers that convert between a client record and the client form's box texts without the window:
 * a blankness test over every field the form shows, the text for the age box, and the number read
 * back from a box on Save.
 */
#include "forms/client/ClientRecordText.h"

#include "forms/client/BMIEntry.h"
#include "records/NumberText.h"

#include <cmath>

namespace ClientRecordText {

bool IsBlank(const SubjectData& s) {
    const QString* texts[] = {&s.FName,  &s.LName,    &s.Religion,    &s.Notes,        &s.Occupation,
                              &s.Email,  &s.Address1, &s.AddressCity, &s.AddressState, &s.AddressZip,
                              &s.Phone1, &s.Phone2,   &s.Phone3};
    for (const QString* text : texts) {
        if (!text->isEmpty())
            return false;
    }
    // A value that is not a number is data too (x == 0 is false for it).
    const float numbers[] = {s.Age, s.HeightFeet, s.HeightInches, s.WeightPounds, s.BMIResult};
    for (const float number : numbers) {
        if (!(number == 0.0f))
            return false;
    }
    return s.Gender == 0 && s.Marital == 0 && s.SkinTone == 0 && !s.ReleaseForm;
}

// A box left empty is saved as 0 by BoxValue, and this turns it back into an empty box when the
// record reopens.
QString AgeText(float age) {
    if (age == 0.0f || std::isnan(age))
        return QString();
    return NumberText::Plain(age);
}

// Text that BMIEntry::IsNumeric rejects gives 0, and so does a trimmed text that
// NumberText::ParseDouble cannot parse.
float BoxValue(const QString& text) {
    if (!BMIEntry::IsNumeric(text))
        return 0.0f;
    return static_cast<float>(NumberText::ParseDouble(text.trimmed()).value_or(0.0));
}

} // namespace ClientRecordText
