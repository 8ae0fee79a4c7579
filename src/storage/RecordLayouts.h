#pragma once

// The record layouts of clients and tests, written once for both value encodings: the current files
// (ValueFile::Reader / Writer) and the first-generation files (ValueFile::OldReader / OldWriter). The
// readers touch no global: what a test date of an older layout has to tell the user is left in the
// `notice` they are given (see vbSupportLib::VBStringToDate). Used by the storage files only.

#include "records/Errors.h"
#include "records/Module1.h"
#include "records/SubjectData.h"
#include "records/TestData.h"
#include "records/vbSupportLib.h"
#include "storage/ValueFile.h"

#include <cmath>
#include <memory>
#include <vector>

namespace RecordLayouts {

// The fewest values a record of each layout takes; a count read from a file is checked against them.
inline constexpr qint64 SubjectMinValues = 24;    // 22 fields, answer-slot count, test count
inline constexpr qint64 TestMinValues = 15;       //
inline constexpr qint64 Subject1_1MinValues = 23; // 22 fields, test count
inline constexpr qint64 Test1_1MinValues = 18;    //
inline constexpr qint64 Subject1_0MinValues = 11; // 10 fields, test count
inline constexpr qint64 Test1_0MinValues = 14;    //
inline constexpr qint64 AnswerSlotMinValues = 11; // slot index and ten answers

// Every client's answer set holds this many answers; the questionnaire block stores exactly as many.
inline constexpr qint64 AnswersPerSlot = 10;

// The client and test counts of an exchange file, checked against the layouts of its version (1.1 or
// later).
template <typename R> qint64 ReadSubjectCount(R& reader, double version) {
    return ValueFile::ReadCount(reader, version == 1.1 ? Subject1_1MinValues : SubjectMinValues);
}
template <typename R> qint64 ReadTestCount(R& reader, double version) {
    return ValueFile::ReadCount(reader, version == 1.1 ? Test1_1MinValues : TestMinValues);
}

// The old skin-tone scale: times 0.4, the fraction dropped.
inline qint64 ConvertOldSkinTone(const QString& text) {
    const double value = std::trunc(ValueFile::ToDouble(text) * 0.4);
    if (!(value > -1e15 && value < 1e15))
        return 0;
    return static_cast<qint64>(value);
}

// A value that older layouts hold but no record keeps: taken off and dropped.
template <typename R> void Drop(R& reader) {
    reader.Next();
}

template <typename R>
std::shared_ptr<TestData> ReadTest(R& reader, double version, vbSupportLib::DateNotice& notice) {
    using namespace ValueFile;
    auto t = std::make_shared<TestData>();
    t->Sugars = reader.NextSingle();
    t->UPH = reader.NextSingle();
    t->SPH = reader.NextSingle();
    t->SaltsIn = reader.NextSingle();
    t->SaltsDilute = reader.NextBoolean();
    t->Debris = reader.NextInteger();
    t->UreasN = reader.NextSingle();
    t->UreasA = reader.NextSingle();
    t->TDate = version >= 1.4 ? reader.NextDate() : OldStringToDate(reader.Next(), notice);
    t->BMIValue = reader.NextSingle();
    t->Comments = reader.Next();
    t->BPS = reader.NextSingle();
    t->BPD = reader.NextSingle();
    t->BPM = reader.NextSingle();
    t->Temperature = reader.Next();
    return t;
}

// Positions 1 to 22 of a client, the same in every layout from version 1.1 on; `skinTone` turns the
// stored skin tone into today's scale.
template <typename R, typename SkinTone> void ReadClientFields(R& reader, SubjectData& s, SkinTone skinTone) {
    using namespace ValueFile;
    s.FName = reader.Next();
    s.LName = reader.Next();
    s.Gender = reader.NextInteger();
    s.Age = reader.NextSingle();
    s.SkinTone = skinTone(reader.Next());
    s.Religion = reader.Next();
    s.HeightFeet = reader.NextSingle();
    s.HeightInches = reader.NextSingle();
    s.WeightPounds = reader.NextSingle();
    s.BMIResult = reader.NextSingle();
    s.Notes = reader.Next();
    s.Marital = reader.NextInteger();
    s.Occupation = reader.Next();
    s.Email = reader.Next();
    s.Address1 = reader.Next();
    s.AddressCity = reader.Next();
    s.AddressState = reader.Next();
    s.AddressZip = reader.Next();
    s.Phone1 = reader.Next();
    s.Phone2 = reader.Next();
    s.Phone3 = reader.Next();
    s.ReleaseForm = reader.NextBoolean();
}

// A client's test count and its tests, each read by `readTest`, which takes at least `minValues` values.
template <typename R, typename ReadOne>
void ReadClientTests(R& reader, SubjectData& s, qint64 minValues, ReadOne readTest) {
    const qint64 tests = ValueFile::ReadCount(reader, minValues);
    for (qint64 j = 0; j < tests; ++j)
        s.Tests.push_back(readTest());
}

template <typename R>
std::shared_ptr<SubjectData> ReadSubject(R& reader, double version, vbSupportLib::DateNotice& notice) {
    auto s = std::make_shared<SubjectData>();
    ReadClientFields(reader, *s, [](const QString& text) { return ValueFile::ToInteger(text); });

    const qint64 slots = ValueFile::ReadCount(reader, AnswerSlotMinValues);
    for (qint64 k = 0; k < slots; ++k) {
        const QString index = reader.Next();
        // Only slot 0 holds an answer set; any other index names none.
        if (ValueFile::ToInteger(index) != 0 || !s->QnA_List[0])
            throw velantry::OutOfBoundsError(QStringLiteral("Questionnaire slot ") + index +
                                             QStringLiteral(" holds no answer set."));
        QnA_Data& answers = *s->QnA_List[0];
        for (qint64 i = 0; i < answers.NumVals(); ++i) {
            answers.Value[static_cast<std::size_t>(i)] = reader.Next();
            answers.IsSet = true;
        }
    }

    ReadClientTests(reader, *s, TestMinValues, [&] { return ReadTest(reader, version, notice); });
    return s;
}

// A test of version 1.1 (version 1.0 when `v1_1` is false): values 4, 7 and 11 (and 15) are dropped, the
// date is always in the old form.
template <typename R>
std::shared_ptr<TestData> ReadOldTest(R& reader, bool v1_1, vbSupportLib::DateNotice& notice) {
    using namespace ValueFile;
    auto t = std::make_shared<TestData>();
    t->Sugars = reader.NextSingle();
    t->UPH = reader.NextSingle();
    t->SPH = reader.NextSingle();
    Drop(reader);
    t->SaltsIn = reader.NextSingle();
    t->SaltsDilute = reader.NextBoolean();
    Drop(reader);
    t->Debris = reader.NextInteger();
    t->UreasN = reader.NextSingle();
    t->UreasA = reader.NextSingle();
    Drop(reader);
    t->TDate = OldStringToDate(reader.Next(), notice);
    t->BMIValue = reader.NextSingle();
    t->Comments = reader.Next();
    if (v1_1) {
        Drop(reader);
        t->BPS = reader.NextSingle();
        t->BPD = reader.NextSingle();
        t->BPM = reader.NextSingle();
    }
    return t;
}

template <typename R> std::shared_ptr<TestData> ReadTest1_1(R& reader, vbSupportLib::DateNotice& notice) {
    return ReadOldTest(reader, true, notice);
}

template <typename R>
std::shared_ptr<SubjectData> ReadSubject1_1(R& reader, vbSupportLib::DateNotice& notice) {
    auto s = std::make_shared<SubjectData>();
    ReadClientFields(reader, *s, ConvertOldSkinTone);
    ReadClientTests(reader, *s, Test1_1MinValues, [&] { return ReadTest1_1(reader, notice); });
    return s;
}

// Everything after the version of a version 1.0 data file: the client count and the clients.
template <typename R>
std::vector<std::shared_ptr<SubjectData>> ReadClients1_0(R& reader, vbSupportLib::DateNotice& notice) {
    using namespace ValueFile;
    const qint64 count = ValueFile::ReadCount(reader, Subject1_0MinValues);
    std::vector<std::shared_ptr<SubjectData>> clients;
    for (qint64 i = 0; i < count; ++i) {
        auto s = std::make_shared<SubjectData>();
        s->LName = reader.Next();
        s->Gender = reader.NextInteger();
        s->Age = reader.NextSingle();
        s->SkinTone = ConvertOldSkinTone(reader.Next());
        s->Religion = reader.Next();
        s->HeightFeet = reader.NextSingle();
        s->HeightInches = reader.NextSingle();
        s->WeightPounds = reader.NextSingle();
        s->BMIResult = reader.NextSingle();
        s->Notes = reader.Next();
        ReadClientTests(reader, *s, Test1_0MinValues, [&] { return ReadOldTest(reader, false, notice); });
        clients.push_back(std::move(s));
    }
    return clients;
}

template <typename W> void WriteTest(W& writer, const TestData& t) {
    writer.Add(t.Sugars);
    writer.Add(t.UPH);
    writer.Add(t.SPH);
    writer.Add(t.SaltsIn);
    writer.Add(t.SaltsDilute);
    writer.Add(t.Debris);
    writer.Add(t.UreasN);
    writer.Add(t.UreasA);
    writer.AddDate(t.TDate);
    writer.Add(t.BMIValue);
    writer.Add(t.Comments);
    writer.Add(t.BPS);
    writer.Add(t.BPD);
    writer.Add(t.BPM);
    writer.Add(t.Temperature);
}

template <typename W> void WriteSubject(W& writer, const SubjectData& s) {
    writer.Add(s.FName);
    writer.Add(s.LName);
    writer.Add(s.Gender);
    writer.Add(s.Age);
    writer.Add(s.SkinTone);
    writer.Add(s.Religion);
    writer.Add(s.HeightFeet);
    writer.Add(s.HeightInches);
    writer.Add(s.WeightPounds);
    writer.Add(s.BMIResult);
    writer.Add(s.Notes);
    writer.Add(s.Marital);
    writer.Add(s.Occupation);
    writer.Add(s.Email);
    writer.Add(s.Address1);
    writer.Add(s.AddressCity);
    writer.Add(s.AddressState);
    writer.Add(s.AddressZip);
    writer.Add(s.Phone1);
    writer.Add(s.Phone2);
    writer.Add(s.Phone3);
    writer.Add(s.ReleaseForm);

    // Only slot 0 is stored, and only when its answers are set. The reader takes as many answers as a
    // new client's set holds, so exactly that many are written whatever this set's size.
    const std::shared_ptr<QnA_Data>& answers = s.QnA_List[0];
    const bool stored = answers && answers->IsSet;
    writer.Add(static_cast<qint64>(stored ? 1 : 0));
    if (stored) {
        writer.Add(static_cast<qint64>(0));
        for (qint64 i = 0; i < AnswersPerSlot; ++i) {
            if (i < answers->NumVals())
                writer.Add(answers->Value[static_cast<std::size_t>(i)]);
            else
                writer.Add(QString());
        }
    }

    writer.Add(s.NumTests());
    for (const auto& test : s.Tests) {
        if (!test)
            throw velantry::RuntimeError(QStringLiteral("A client's test list holds an empty entry."));
        WriteTest(writer, *test);
    }
}

// The five print preferences of a file that holds none of them, and of a new data set.
inline void SetPrintDefaults() {
    Module1::printSubOnlyTests = false;
    Module1::printChartExtraInfo = true;
    Module1::printChartRecommendations = true;
    Module1::printChartListAllTests = false;
    Module1::printChartNoLines = false;
}

// A new data set: no clients, names in last-name order, the print defaults.
inline void SetNewDataSet() {
    Module1::Subjects.clear();
    Module1::SortSubjectsByLastName = true;
    SetPrintDefaults();
}

// The data file's sequence after the version (and the kind marker of an exchange file): the six flags,
// the count and the clients.
template <typename W> void WriteDataSet(W& writer) {
    writer.Add(Module1::SortSubjectsByLastName);
    writer.Add(Module1::printSubOnlyTests);
    writer.Add(Module1::printChartExtraInfo);
    writer.Add(Module1::printChartRecommendations);
    writer.Add(Module1::printChartListAllTests);
    writer.Add(Module1::printChartNoLines);
    writer.Add(Module1::NumSubjects());
    for (const auto& s : Module1::Subjects) {
        if (!s)
            throw velantry::RuntimeError(QStringLiteral("The data set holds an empty entry."));
        WriteSubject(writer, *s);
    }
}

} // namespace RecordLayouts
