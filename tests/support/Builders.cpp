/*
 * Builds shared records for tests: a TestData with fixed ordinary readings plus the date and urine
 * pH given, and a SubjectData with the names given, BMI 22.5 and the tests handed over.
 */
#include "support/Builders.h"

#include <utility>

namespace testenv {

std::shared_ptr<TestData> MakeTest(std::optional<QDateTime> when, float urinePH) {
    auto t = std::make_shared<TestData>();
    t->TDate = when;
    t->UPH = urinePH;
    t->SPH = 6.8f;
    t->Sugars = 2.5f;
    t->SaltsIn = 14;
    t->Debris = 1;
    t->UreasN = 3;
    t->UreasA = 2;
    return t;
}

std::shared_ptr<SubjectData> MakeClient(const QString& first, const QString& last,
                                        std::vector<std::shared_ptr<TestData>> tests) {
    auto s = std::make_shared<SubjectData>();
    s->FName = first;
    s->LName = last;
    s->BMIResult = 22.5f;
    s->Tests = std::move(tests);
    return s;
}

} // namespace testenv
