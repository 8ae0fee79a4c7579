#include "app/ListOrder.h"

#include "records/CompareText.h"

#include <algorithm>
#include <utility>

namespace ListOrder {

QStringList SortSubjects(std::vector<std::shared_ptr<SubjectData>>& subjects) {
    // Each full name and its collation key are made once; the sort compares keys.
    std::vector<std::pair<CompareText::SortKey, std::shared_ptr<SubjectData>>> keyed;
    keyed.reserve(subjects.size());
    for (auto& subject : subjects)
        keyed.emplace_back(CompareText::SortKey(subject->FullName()), std::move(subject));
    const auto before = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The data file keeps the clients in this order, so at start-up they usually are already sorted.
    if (!std::is_sorted(keyed.begin(), keyed.end(), before))
        std::stable_sort(keyed.begin(), keyed.end(), before);
    QStringList names;
    names.reserve(static_cast<qsizetype>(keyed.size()));
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        subjects[i] = std::move(keyed[i].second);
        names.append(keyed[i].first.text());
    }
    return names;
}

QStringList SubjectNames(const std::vector<std::shared_ptr<SubjectData>>& subjects) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(subjects.size()));
    for (const auto& subject : subjects)
        names.append(subject->FullName());
    return names;
}

void SortTests(std::vector<std::shared_ptr<TestData>>& tests) {
    // std::optional orders "no date" before every date.
    std::stable_sort(tests.begin(), tests.end(),
                     [](const std::shared_ptr<TestData>& a, const std::shared_ptr<TestData>& b) {
                         return a->TDate < b->TDate;
                     });
}

} // namespace ListOrder
