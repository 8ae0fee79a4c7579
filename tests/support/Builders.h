#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace testenv {

// A test with ordinary readings (carbs 2.5, saliva pH 6.8, conductivity 14, debris 1, urea N 3,
// urea A 2), the urine pH given, taken at `when` (none: a test without a date).
std::shared_ptr<TestData> MakeTest(std::optional<QDateTime> when, float urinePH = 6.4f);

// A client by first and last name, BMI 22.5, holding the tests given.
std::shared_ptr<SubjectData> MakeClient(const QString& first, const QString& last,
                                        std::vector<std::shared_ptr<TestData>> tests = {});

} // namespace testenv
