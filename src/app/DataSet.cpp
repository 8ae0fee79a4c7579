/*
 * Keeps the shared client list (Module1::Subjects) and each client's tests. Each edit changes a
 * list, sorts it through ListOrder, saves the whole data file with FileSystem::SaveDAT and returns
 * where the record now stands. Imports and removals of exported records neither sort nor save;
 * FinishClientExchange and FinishTestExport do both once afterwards.
 */
#include "app/DataSet.h"

#include "app/ListOrder.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"

#include <QString>
#include <algorithm>
#include <unordered_set>

namespace DataSet {

namespace {

std::vector<std::shared_ptr<SubjectData>>& clients() {
    return Module1::Subjects;
}

// The sign is checked before the cast, so the -1 that the sorts answer for a missing record is out
// of range here.
bool validIndex(qint64 index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Puts the clients in name order and answers where `client` now stands (-1 when it is not there).
qint64 sortClients(const std::shared_ptr<SubjectData>& client) {
    ListOrder::SortSubjects(clients());
    return ListOrder::IndexOf(clients(), client);
}

// Puts the client's tests in date order and answers where `test` now stands (-1 when it is not there).
qint64 sortTests(SubjectData& client, const std::shared_ptr<TestData>& test) {
    ListOrder::SortTests(client.Tests);
    return ListOrder::IndexOf(client.Tests, test);
}

// Removes from `list` every record that `gone` holds, keeping the order of the others.
template <typename T>
void removeEach(std::vector<std::shared_ptr<T>>& list, const std::vector<std::shared_ptr<T>>& gone) {
    // Records are matched by address, not by value, and the set keeps each lookup constant-time,
    // so removal stays linear in the list.
    std::unordered_set<const T*> removed;
    removed.reserve(gone.size());
    for (const auto& record : gone)
        removed.insert(record.get());
    std::erase_if(list,
                  [&removed](const std::shared_ptr<T>& record) { return removed.contains(record.get()); });
}

} // namespace

bool Save() {
    return FileSystem::SaveDAT(QString());
}

qint64 AddClient(const std::shared_ptr<SubjectData>& client) {
    // A null client, or one without a last name, is neither stored nor saved, and the answer is
    // -1.
    if (!client || client->LName.isEmpty())
        return -1;
    clients().push_back(client);
    // The index is taken after sorting. For example, a client pushed at the end and sorted to
    // place 3 answers 3.
    const qint64 index = sortClients(client);
    Save();
    return index;
}

qint64 ReplaceClient(qint64 index, const std::shared_ptr<SubjectData>& client) {
    // On a bad index `stored` stays null, so the list is still sorted and saved and the answer is
    // -1. A null `client` keeps the old record and reports its new place.
    std::shared_ptr<SubjectData> stored;
    if (validIndex(index, clients().size())) {
        auto& slot = clients()[static_cast<std::size_t>(index)];
        if (client)
            slot = client;
        stored = slot;
    }
    const qint64 now = sortClients(stored);
    Save();
    return now;
}

void DeleteClient(qint64 index) {
    // An out-of-range index removes nothing, but the file is still saved.
    if (validIndex(index, clients().size()))
        clients().erase(clients().begin() + index);
    Save();
}

qint64 AddTest(SubjectData& client, const std::shared_ptr<TestData>& test) {
    qint64 index = -1;
    // An untouched new test is dropped. The file is saved anyway, and the answer is -1.
    if (test && !test->IsUntouchedNew()) {
        client.Tests.push_back(test);
        index = sortTests(client, test);
    }
    Save();
    return index;
}

qint64 ReplaceTest(SubjectData& client, qint64 index, const std::shared_ptr<TestData>& test) {
    std::shared_ptr<TestData> stored;
    if (validIndex(index, client.Tests.size())) {
        auto& slot = client.Tests[static_cast<std::size_t>(index)];
        if (test)
            slot = test;
        stored = slot;
    }
    const qint64 now = sortTests(client, stored);
    Save();
    return now;
}

void DeleteTest(SubjectData& client, qint64 index) {
    if (validIndex(index, client.Tests.size()))
        client.Tests.erase(client.Tests.begin() + index);
    Save();
}

void ImportClient(const std::shared_ptr<SubjectData>& client, qint64 storedIndex) {
    // A negative index appends. Otherwise `at` throws std::out_of_range on a bad index.
    if (storedIndex < 0)
        clients().push_back(client);
    else
        clients().at(static_cast<std::size_t>(storedIndex)) = client;
}

void ImportTests(SubjectData& client, std::vector<std::shared_ptr<TestData>> tests) {
    client.Tests = std::move(tests);
}

void RemoveExported(const std::vector<std::shared_ptr<SubjectData>>& exported) {
    removeEach(clients(), exported);
}

void RemoveExported(SubjectData& client, const std::vector<std::shared_ptr<TestData>>& exported) {
    removeEach(client.Tests, exported);
}

qint64 FinishClientExchange(qint64 position) {
    std::shared_ptr<SubjectData> current;
    if (validIndex(position, clients().size()))
        current = clients()[static_cast<std::size_t>(position)];
    qint64 index = sortClients(current);
    // When the client at `position` is gone, the first client is taken instead, so its tests are
    // still sorted. The answer is -1 only for an empty list.
    if (index < 0 && !clients().empty())
        index = 0;
    if (index >= 0)
        ListOrder::SortTests(clients()[static_cast<std::size_t>(index)]->Tests);
    Save();
    return index;
}

void FinishTestExport(SubjectData& client) {
    ListOrder::SortTests(client.Tests);
    Save();
}

} // namespace DataSet
