#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"

#include <QtGlobal>
#include <memory>
#include <vector>

// The one way the data set (Module1::Subjects and each client's Tests) changes, and the one place it is
// written to disk. Windows hand records over through Module1's tmp properties as before; what they then
// keep, replace or remove goes through these operations.
//
//   DataSet::AddTest(*client, Module1::tmpTest);  // -> sorted in, data file written, index returned
//
// The main window's commands each change the set and write the data file once, leaving the clients in
// name order and the changed client's tests in date order (ListOrder), so that the file holds the
// records in the order the lists show. An import or an export changes the set from inside its window
// and is written once when that window has closed (FinishClientExchange, FinishTestExport), whatever
// happened in it.
namespace DataSet {

// Rewrites the data file: FileSystem::SaveDAT with no path, which writes nothing while
// Module1::Save_On_Exit is clear and reports a failed write itself (with its offer of a Desktop copy).
// Returns whether the file was written. Every save after a change to the data set goes through here;
// the new data file that start-up writes when it finds none (FileSystem::MakeNewDAT, and
// FileSystemOld::MakeNewDAT for the first-generation file) and the all-data exchange file of
// "All Data..." (FileSystem::SaveDAT with a path) are written by FileSystem directly.
bool Save();

// A new client from the client form. It is added when its last name is not empty: sorted into place,
// the data file written, and its index returned. Otherwise (the form was cancelled or left the last
// name empty) nothing is added or written, and -1 is returned.
qint64 AddClient(const std::shared_ptr<SubjectData>& client);
// The record the client form edited, stored back at `index` (the stored record stays when it is null);
// the clients are sorted and the data file written in every case. Returns the index the record then has.
qint64 ReplaceClient(qint64 index, const std::shared_ptr<SubjectData>& client);
// Removes the client at `index` with all its tests and answers, and writes the data file.
void DeleteClient(qint64 index);

// A new test from the test form, added to `client` unless it is still an untouched new record (the
// form was cancelled). The data file is written either way. Returns the index of the added test once
// the tests are in date order, or -1 when nothing was added.
qint64 AddTest(SubjectData& client, const std::shared_ptr<TestData>& test);
// Stores `test` as the client's test at `index` (the stored test stays when it is null), puts the tests
// in date order and writes the data file. Returns the index the stored test then has.
qint64 ReplaceTest(SubjectData& client, qint64 index, const std::shared_ptr<TestData>& test);
// Removes the client's test at `index` and writes the data file.
void DeleteTest(SubjectData& client, qint64 index);

// Import. The import windows bring imported records in: a new client is appended (`storedIndex` -1),
// a merged one takes the place of the stored client at `storedIndex`; ImportTests gives a client its
// tests as merged. Nothing is written here: FinishClientExchange writes the set once the import is over.
void ImportClient(const std::shared_ptr<SubjectData>& client, qint64 storedIndex = -1);
void ImportTests(SubjectData& client, std::vector<std::shared_ptr<TestData>> tests);

// Export. Removes the records that were just written to an exchange file (compared by identity); the
// others keep their order. Nothing is written here: the main window finishes the export window with
// FinishClientExchange or FinishTestExport.
void RemoveExported(const std::vector<std::shared_ptr<SubjectData>>& exported);
void RemoveExported(SubjectData& client, const std::vector<std::shared_ptr<TestData>>& exported);

// After the import or the client export window has closed, however it closed: the clients are put in
// name order, the tests of the client that then stands at `position` (the main window's selected row
// before; the first client when no client stands there) in date order, and the data file is written.
// Returns that client's index, -1 when there are no clients.
qint64 FinishClientExchange(qint64 position);
// After the test export window has closed, however it closed: the client's tests are put in date order
// and the data file is written. The clients are not sorted again: none was added or removed.
void FinishTestExport(SubjectData& client);

} // namespace DataSet
