#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"

#include <QStringList>
#include <memory>
#include <vector>

// The orders of the main window's two lists. Both sort the stored vectors themselves, so the next save
// writes the records in the order the lists show.
namespace ListOrder {

// Clients in ascending order of their full names (CompareText); equal names keep their order. Each full
// name is computed once per sort; they are returned in the new order, for the list to show.
QStringList SortSubjects(std::vector<std::shared_ptr<SubjectData>>& subjects);
// The full names of clients that are already in that order (SortSubjects has just run on them), for the
// list to show, without sorting them again.
QStringList SubjectNames(const std::vector<std::shared_ptr<SubjectData>>& subjects);

// Tests in ascending order of date and time; a test without a date comes first; equal dates keep their
// order.
void SortTests(std::vector<std::shared_ptr<TestData>>& tests);

// The index of the record in the vector, compared by identity; -1 when it is not there.
template <typename T>
qint64 IndexOf(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& record) {
    if (!record)
        return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == record)
            return static_cast<qint64>(i);
    return -1;
}

} // namespace ListOrder
