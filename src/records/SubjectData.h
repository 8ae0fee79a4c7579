#pragma once

#include "records/QnA_Data.h"
#include "records/TestData.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

// One client: personal and contact data, height, weight and BMI, notes, the release-form flag, the
// questionnaire answers and the tests, oldest first.
class SubjectData {
public:
    SubjectData();

    QString FName;
    QString LName;
    qint64 Gender = 0; // 0 none, 1 male, 2 female
    float Age = 0;
    qint64 SkinTone = 0; // 0 none, 1 light, 2 tan, 3 brown, 4 black
    QString Religion;
    float HeightFeet = 0;
    float HeightInches = 0;
    float WeightPounds = 0;
    float BMIResult = 0;
    QString Notes;
    std::vector<std::shared_ptr<TestData>> Tests; // every entry holds a test
    qint64 Marital = 0;                           // 0 none, 1 single, 2 married, 3 divorced, 4 widowed
    QString Occupation;
    QString Email;
    QString Address1;
    QString AddressCity;
    QString AddressState;
    QString AddressZip;
    QString Phone1; // main
    QString Phone2; // cell
    QString Phone3; // fax
    bool ReleaseForm = false;
    // Entry 0 holds the client's answers from creation on; entry 1 stays empty.
    std::array<std::shared_ptr<QnA_Data>, 2> QnA_List;

    qint64 NumTests() const { return static_cast<qint64>(Tests.size()); }

    // 0 different name, 1 same name but other personal data, 2 same personal data but other tests,
    // 3 identical. The questionnaire answers take no part.
    qint64 CheckMatch(const SubjectData& other) const;
    // "Last, First" when clients are ordered by last name, otherwise "First Last".
    QString FullName() const;
    QString TextBMI() const;
};
