/*
 * Implements the client record. The constructor gives questionnaire entry 0 ten null answers.
 * CheckMatch compares two clients in stages (name, personal data, tests) and returns the stage at
 * which they first differ.
 */
#include "records/SubjectData.h"

#include "records/CompareText.h"
#include "records/Module1.h"

#include <cstddef>

namespace {
// Personal Singles match only when both are numbers and numerically equal: a NaN is a difference.
bool singleEqual(float a, float b) {
    // Float equality is false whenever either side is NaN, even for two NaN ages.
    return a == b;
}
} // namespace

SubjectData::SubjectData() {
    QnA_List[0] = std::make_shared<QnA_Data>();
    QnA_List[0]->Set_Num(10);
}

QString SubjectData::FullName() const {
    // The flag is read on every call, so a client's name text changes with the ordering.
    if (Module1::SortSubjectsByLastName)
        return LName + QStringLiteral(", ") + FName;
    return FName + QStringLiteral(" ") + LName;
}

QString SubjectData::TextBMI() const {
    return Module1::GetBMIText(BMIResult, Gender);
}

qint64 SubjectData::CheckMatch(const SubjectData& other) const {
    using CompareText::Equal;
    if (!Equal(FName, other.FName) || !Equal(LName, other.LName))
        return 0;
    const bool personalEqual =
        Equal(Address1, other.Address1) && Equal(AddressCity, other.AddressCity) &&
        Equal(AddressState, other.AddressState) && Equal(AddressZip, other.AddressZip) &&
        singleEqual(Age, other.Age) && singleEqual(BMIResult, other.BMIResult) && Equal(Email, other.Email) &&
        Gender == other.Gender && singleEqual(HeightFeet, other.HeightFeet) &&
        singleEqual(HeightInches, other.HeightInches) && Marital == other.Marital &&
        Equal(Notes, other.Notes) && Equal(Occupation, other.Occupation) && Equal(Phone1, other.Phone1) &&
        Equal(Phone2, other.Phone2) && Equal(Phone3, other.Phone3) && ReleaseForm == other.ReleaseForm &&
        Equal(Religion, other.Religion) && SkinTone == other.SkinTone &&
        singleEqual(WeightPounds, other.WeightPounds);
    if (!personalEqual)
        return 1;
    // Equal counts are checked first so that other.Tests[i] is in range below; tests pair by
    // position, so the same tests in another order give 2.
    if (NumTests() != other.NumTests())
        return 2;
    for (std::size_t i = 0; i < Tests.size(); ++i) {
        if (!Tests[i]->CheckMatch(*other.Tests[i]))
            return 2;
    }
    return 3;
}
