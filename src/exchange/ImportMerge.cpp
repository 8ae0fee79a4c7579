#include "exchange/ImportMerge.h"

#include "app/DataSet.h"
#include "app/ListOrder.h"
#include "records/CompareText.h"
#include "records/Module1.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

namespace ImportMerge {

namespace {

// Clients match only when both names are equal as texts (CompareText treats texts that differ in any
// way, letter case included, as different), so the pair of names is an exact key.
using NameKey = std::pair<QString, QString>;

NameKey nameOf(const SubjectData& s) {
    return {s.FName, s.LName};
}

// Whether importing the client would change the stored client's questionnaire answers. An imported
// client without answers changes nothing (the merge keeps the stored ones); one with answers changes
// them unless the stored client holds the same texts. A never-given answer reads as the empty text, as
// the files store it.
bool answersDiffer(const SubjectData& imported, const SubjectData& stored) {
    const std::shared_ptr<QnA_Data>& ours = imported.QnA_List[0];
    if (!ours || !ours->IsSet)
        return false;
    const std::shared_ptr<QnA_Data>& theirs = stored.QnA_List[0];
    if (!theirs || !theirs->IsSet)
        return true;
    const std::size_t count = std::max(ours->Value.size(), theirs->Value.size());
    auto answer = [](const QnA_Data& set, std::size_t i) {
        return i < set.Value.size() ? set.Value[i].value_or(QString()) : QString();
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (!CompareText::Equal(answer(*ours, i), answer(*theirs, i)))
            return true;
    }
    return false;
}

// The match level of an imported client against a stored one of the same name: CheckMatch's, with the
// questionnaire answers counted among the personal data, so that a client whose answers differ is
// neither left out as identical nor merged without the replace question.
qint64 matchLevel(const SubjectData& imported, const SubjectData& stored) {
    const qint64 level = imported.CheckMatch(stored);
    return level >= 2 && answersDiffer(imported, stored) ? 1 : level;
}

} // namespace

std::vector<Candidate> Classify(const std::vector<std::shared_ptr<SubjectData>>& imported,
                                const std::vector<std::shared_ptr<SubjectData>>& stored) {
    QHash<NameKey, std::vector<qint64>> byName;
    byName.reserve(static_cast<qsizetype>(stored.size()));
    for (std::size_t j = 0; j < stored.size(); ++j)
        byName[nameOf(*stored[j])].push_back(static_cast<qint64>(j));

    std::vector<Candidate> listed;
    listed.reserve(imported.size());
    for (const auto& client : imported) {
        Candidate candidate{client, 0, -1};
        bool identical = false;
        const auto found = byName.constFind(nameOf(*client));
        if (found != byName.constEnd()) {
            for (const qint64 j : *found) {
                const qint64 level = matchLevel(*client, *stored[static_cast<std::size_t>(j)]);
                if (level == 3) {
                    identical = true;
                    break;
                }
                if (level > candidate.level) {
                    candidate.level = level;
                    candidate.storedIndex = j;
                }
            }
        }
        if (!identical)
            listed.push_back(std::move(candidate));
    }
    return listed;
}

bool SameDateTime(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (!a || !b)
        return !a && !b;
    return a->toSecsSinceEpoch() == b->toSecsSinceEpoch();
}

std::vector<std::shared_ptr<TestData>> CombineTests(const std::vector<std::shared_ptr<TestData>>& newTests,
                                                    const std::vector<std::shared_ptr<TestData>>& former) {
    QSet<qint64> seconds;
    bool undated = false;
    for (const auto& t : newTests) {
        if (t->TDate)
            seconds.insert(t->TDate->toSecsSinceEpoch());
        else
            undated = true;
    }
    std::vector<std::shared_ptr<TestData>> combined = newTests;
    combined.reserve(newTests.size() + former.size());
    for (const auto& s : former) {
        const bool replaced = s->TDate ? seconds.contains(s->TDate->toSecsSinceEpoch()) : undated;
        if (!replaced)
            combined.push_back(s);
    }
    return combined;
}

void MergeClient(qint64 storedIndex, const std::shared_ptr<SubjectData>& imported) {
    const std::shared_ptr<SubjectData> former = Module1::Subjects.at(static_cast<std::size_t>(storedIndex));
    Module1::tmpTestList = former->Tests;

    const auto& answers = imported->QnA_List[0];
    if (!answers || !answers->IsSet)
        imported->QnA_List[0] = former->QnA_List[0];
    imported->Tests = CombineTests(imported->Tests, former->Tests);
    ListOrder::SortTests(imported->Tests);
    DataSet::ImportClient(imported, storedIndex);
}

void MergeTests(SubjectData& client, const std::vector<std::shared_ptr<TestData>>& chosen) {
    Module1::tmpTestList = client.Tests;
    std::vector<std::shared_ptr<TestData>> combined = CombineTests(chosen, Module1::tmpTestList);
    ListOrder::SortTests(combined);
    DataSet::ImportTests(client, std::move(combined));
}

} // namespace ImportMerge
