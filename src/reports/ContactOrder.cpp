#include "reports/ContactOrder.h"

#include "records/CompareText.h"

#include <algorithm>
#include <optional>

namespace ContactOrder {

namespace {

// The date of the test at the end of the client's list (its newest, the list running oldest first).
std::optional<QDateTime> lastTestDate(const SubjectData& subject) {
    if (subject.Tests.empty() || !subject.Tests.back())
        return std::nullopt;
    const std::optional<QDateTime>& date = subject.Tests.back()->TDate;
    if (!date || !date->isValid())
        return std::nullopt;
    return date;
}

// Sorts by a key computed once per client, then writes the records back in their new order.
template <typename Key, typename Before>
void sortByKey(std::vector<std::shared_ptr<SubjectData>>& list, Key key, Before before) {
    using KeyType = decltype(key(*list.front()));
    std::vector<std::pair<KeyType, std::shared_ptr<SubjectData>>> keyed;
    keyed.reserve(list.size());
    for (const auto& subject : list)
        keyed.emplace_back(key(*subject), subject);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return before(a.first, b.first); });
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = std::move(keyed[i].second);
}

} // namespace

void SortClients(std::vector<std::shared_ptr<SubjectData>>& list, bool byName) {
    if (list.size() < 2)
        return;
    if (byName) {
        sortByKey(
            list, [](const SubjectData& s) { return s.FullName(); },
            [](const QString& a, const QString& b) { return CompareText::IsAFirstAlphabetically(a, b); });
    } else {
        // Newest first; no date stands behind every date, and two missing dates are equal.
        sortByKey(list, lastTestDate,
                  [](const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
                      if (!a)
                          return false;
                      if (!b)
                          return true;
                      return *a > *b;
                  });
    }
}

} // namespace ContactOrder
