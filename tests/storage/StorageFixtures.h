/*
 * Builds the value lists and files the storage tests use, one value at a time. The caller gives
 * the names, skin tone and date, and the helpers join client fields, answer blocks and tests in
 * the layout each file version expects. The lists go to the current or first-generation writer, so
 * a test can give the same values to both readers. richClient supplies a record with awkward text,
 * an answer set and one dated and one undated test.
 */
#pragma once

// Value lists and files for the storage tests, built value by value so that a test states the layout
// it expects instead of borrowing it from the writers under test.

#include "records/Module1.h"
#include "storage/ValueFile.h"

#include <QStringList>
#include <memory>

namespace fixtures {

// Adds each value in order through the current writer and returns its UTF-8 bytes; oldValuesFile
// does the same through the first-generation writer.
inline QByteArray valuesFile(const QStringList& values) {
    ValueFile::Writer writer;
    for (const QString& value : values)
        writer.Add(value);
    return writer.ToUtf8();
}

inline QByteArray oldValuesFile(const QStringList& values) {
    ValueFile::OldWriter writer;
    for (const QString& value : values)
        writer.Add(value);
    return writer.Bytes();
}

// Every value of a current file, in order.
inline QStringList readAllValues(const QByteArray& bytes) {
    ValueFile::Reader reader = ValueFile::Reader::FromUtf8(bytes);
    QStringList values;
    while (reader.Remaining() > 0)
        values << reader.Next();
    return values;
}

// The 22 values of a client ahead of its answer block, with the names and skin tone chosen by the
// caller.
inline QStringList fields22(const QString& first, const QString& last, const QString& skin) {
    return {first, last,  "2",       "40",     skin,   "Rel", "5",     "6",  "150", "24.2", "Notes",
            "1",   "Occ", "e@x.org", "1 Road", "City", "ST",  "12345", "p1", "p2",  "p3",   "True"};
}
// A current test of 15 values, with the date at index 8, the offset clientRoundTrip checks inside
// each test.
inline QStringList test15(const QString& date) {
    return {"2.5", "6.4",  "6.8",     "14",  "True", "1",  "3",   "2",
            date,  "24.2", "Comment", "120", "80",   "70", "98.6"};
}
// The older test layout, where the values x1 to x3 fill places that test15 does not have.
inline QStringList test14old(const QString& date) {
    return {"2.5", "6.4", "6.8", "x1", "14", "True", "x2", "1", "3", "2", "x3", date, "24.2", "Comment"};
}
inline QStringList test18old(const QString& date) {
    return test14old(date) + QStringList{"x4", "120", "80", "70"};
}
// One answer block of 12 values: a count of 1, slot index 0, then ten answers.
inline QStringList answers10() {
    QStringList values{"1", "0"};
    for (int i = 0; i < 10; ++i)
        values << QStringLiteral("answer %1").arg(i);
    return values;
}
// A current client of 22 + 12 + 1 + 15 = 50 values: its fields, one answer block, a test count of
// 1 and one test.
inline QStringList currentClient(const QString& first, const QString& last, const QString& date) {
    return fields22(first, last, "3") + answers10() + QStringList{"1"} + test15(date);
}
// The version 1.1 layout has no answer block; the test count of 1 comes straight after the fields.
inline QStringList client1_1(const QString& first, const QString& last, const QString& skin,
                             const QString& date) {
    return fields22(first, last, skin) + QStringList{"1"} + test18old(date);
}
inline QStringList client1_0(const QString& last, const QString& skin, const QString& date) {
    return QStringList{last, "2", "40", skin, "Rel", "5", "6", "150", "24.2", "Notes", "1"} + test14old(date);
}

// A client with every kind of text the files must carry, answers set and two tests (one undated).
inline std::shared_ptr<SubjectData> richClient() {
    auto s = std::make_shared<SubjectData>();
    s->FName = QStringLiteral("Zoë");
    s->LName = QStringLiteral("山田 🙂");
    s->Gender = 2;
    s->Age = 41.5f;
    s->SkinTone = 3;
    s->HeightFeet = 5;
    s->HeightInches = 6.5f;
    s->WeightPounds = 150.2f;
    s->BMIResult = 24.3f;
    // Mixes CR LF, a tab, an en dash and U+0096, the character written as C2 96 after each value
    // of a current file.
    s->Notes = QStringLiteral("line one\r\nline two\twith – dash and \u0096 in it");
    s->Marital = 2;
    s->Email = QStringLiteral("zoe@example.org");
    s->ReleaseForm = true;
    s->QnA_List[0]->Value[0] = QStringLiteral("yes");
    s->QnA_List[0]->Value[3] = QString();
    s->QnA_List[0]->IsSet = true;
    auto t1 = std::make_shared<TestData>();
    t1->Sugars = 2.5f;
    t1->UPH = 6.4f;
    t1->SPH = 6.8f;
    t1->SaltsIn = 14;
    t1->SaltsDilute = true;
    t1->Debris = -2;
    t1->UreasN = 3;
    t1->UreasA = 2;
    t1->TDate = QDateTime(QDate(2021, 3, 5), QTime(14, 7, 9));
    t1->Comments = QStringLiteral("Ça va 𝄞");
    t1->BPS = 120;
    t1->Temperature = QStringLiteral("98.6 F");
    // A copy of t1 without its date and comment: the undated test, whose date saves as an empty
    // text.
    auto t2 = std::make_shared<TestData>(*t1);
    t2->TDate.reset();
    t2->Comments.clear();
    s->Tests = {t1, t2};
    return s;
}

} // namespace fixtures
