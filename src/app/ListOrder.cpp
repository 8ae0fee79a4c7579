#include "app/ListOrder.h"

#include "records/CompareText.h"

#include <algorithm>
#include <utility>

namespace ListOrder {

void SortSubjects(std::vector<std::shared_ptr<SubjectData>>& subjects) {
    std::vector<std::pair<QString, std::shared_ptr<SubjectData>>> keyed;
    keyed.reserve(subjects.size());
    for (auto& subject : subjects)
        keyed.emplace_back(subject->FullName(), std::move(subject));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return CompareText::IsAFirstAlphabetically(a.first, b.first);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        subjects[i] = std::move(keyed[i].second);
}

void SortTests(std::vector<std::shared_ptr<TestData>>& tests) {
    // std::optional orders "no date" before every date.
    std::stable_sort(tests.begin(), tests.end(),
                     [](const std::shared_ptr<TestData>& a, const std::shared_ptr<TestData>& b) {
                         return a->TDate < b->TDate;
                     });
}

} // namespace ListOrder
