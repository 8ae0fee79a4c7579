#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

// What the import windows do to the data set, without the windows: which imported clients are new,
// which match a stored client and how closely, and how imported clients and tests are combined with the
// stored ones.
namespace ImportMerge {

// One imported client as the client import window lists it.
struct Candidate {
    std::shared_ptr<SubjectData> client;
    // The match level against the stored client below: 0 new, 1 same name but other personal data or
    // other questionnaire answers, 2 same personal data and answers but other tests.
    qint64 level = 0;
    // Index in the stored list of the client it matched; -1 for a new client.
    qint64 storedIndex = -1;
};

// Classifies each imported client against the stored clients of the same first and last name, by
// SubjectData::CheckMatch with the questionnaire answers counted among the personal data: imported
// answers that the stored client does not hold make level 1; an imported client without answers is
// compared without them, since a merge keeps the stored ones. Of several such stored clients, the one
// with the highest match level decides (the first of them when several share it); a client identical to
// any of them is left out. Imported clients are not compared with each other. The result keeps the
// imported order. Stored clients are looked up by name, so the work grows with the number of clients,
// not with their product.
std::vector<Candidate> Classify(const std::vector<std::shared_ptr<SubjectData>>& imported,
                                const std::vector<std::shared_ptr<SubjectData>>& stored);

// Whether two test dates name the same date and time to the second; two tests without a date are equal,
// a test with a date never equals one without.
bool SameDateTime(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);

// The new tests in their order, then those of the former tests whose date and time none of the new
// tests has, in their former order. Former tests that share a date and time only with each other all
// stay. The records themselves are kept, never copied.
std::vector<std::shared_ptr<TestData>> CombineTests(const std::vector<std::shared_ptr<TestData>>& newTests,
                                                    const std::vector<std::shared_ptr<TestData>>& former);

// The two below change the data set through DataSet::ImportClient and DataSet::ImportTests (a new client
// is appended with DataSet::ImportClient itself); the main window writes the data file once the import
// is over.

// Puts the imported client in the place of the stored client at `storedIndex`: the imported record
// becomes the stored one, with its tests combined with the former ones (CombineTests) and put in date
// order; when it carries no questionnaire answers it takes over the stored client's. The former tests are
// left in Module1::tmpTestList.
void MergeClient(qint64 storedIndex, const std::shared_ptr<SubjectData>& imported);

// Makes the chosen tests the client's, combined with its former tests (CombineTests) and put in date
// order. The former tests are left in Module1::tmpTestList.
void MergeTests(SubjectData& client, const std::vector<std::shared_ptr<TestData>>& chosen);

} // namespace ImportMerge
