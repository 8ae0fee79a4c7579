/*
 * Checks how imported clients are paired with stored ones and how their tests and questionnaire
 * answers are merged into Module1::Subjects. Small builders make clients whose personal data
 * differ only where a row says so. The Tests helper remembers every test record by pointer, so a
 * merge result can be written back as labels. Each slot begins from Module1::ResetState(), because
 * the merge functions read and write that shared state.
 */
#include "app/DataSet.h"
#include "exchange/ImportMerge.h"
#include "records/Module1.h"
#include "support/TestEnvironment.h"

#include <QHash>
#include <memory>

namespace {

using TestList = std::vector<std::shared_ptr<TestData>>;

// Tests named by a label and a time of 1 March 2024, e.g. "s1@10:00" or "i2@-" (no date), written as one
// text separated by blanks. Every test made is remembered under its label, so a result can be written
// back as labels and checked for record identity at the same time.
class Tests {
public:
    // Every test gets UPH 6.5, so tests of one spec differ only in their time and label.
    TestList make(const QString& spec) {
        TestList list;
        for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(QLatin1Char('@'));
            auto t = std::make_shared<TestData>();
            t->UPH = 6.5f;
            // Each item must contain '@': an item without one leaves parts with a single entry.
            const QString& time = parts[1];
            if (time != QLatin1String("-")) {
                // The format follows the time's length: "10:00" (5) is HH:mm, "10:00:01" (8) is
                // HH:mm:ss, and anything longer, such as "10:00:00.400", also carries
                // milliseconds.
                const QString format = time.size() == 5   ? QStringLiteral("HH:mm")
                                       : time.size() == 8 ? QStringLiteral("HH:mm:ss")
                                                          : QStringLiteral("HH:mm:ss.zzz");
                t->TDate = QDateTime(QDate(2024, 3, 1), QTime::fromString(time, format));
            }
            // The key is the record's address, not its contents, so only these very objects map
            // back to the label.
            mLabels.insert(t.get(), parts[0]);
            list.push_back(t);
        }
        return list;
    }
    // A test that is not one of the remembered records shows as "?". A merge that copied a test
    // instead of keeping it would therefore fail the comparison.
    QString labels(const TestList& list) const {
        QStringList out;
        for (const auto& t : list)
            out << mLabels.value(t.get(), QStringLiteral("?"));
        return out.join(QLatin1Char(' '));
    }

private:
    QHash<const TestData*, QString> mLabels;
};

// Age and Phone1 are fixed, so two clients built here with the same names are identical in
// personal data unless a row changes them.
std::shared_ptr<SubjectData> client(const QString& first, const QString& last) {
    auto s = std::make_shared<SubjectData>();
    s->FName = first;
    s->LName = last;
    s->Age = 40;
    s->Phone1 = QStringLiteral("555-0100");
    return s;
}

std::shared_ptr<SubjectData> withPhone(std::shared_ptr<SubjectData> s, const QString& phone) {
    s->Phone1 = phone;
    return s;
}

// The added test is dated 2 January 2024, 09:00. A client gains a test without any change to its
// personal data.
std::shared_ptr<SubjectData> withTest(std::shared_ptr<SubjectData> s, float uph) {
    auto t = std::make_shared<TestData>();
    t->UPH = uph;
    t->TDate = QDateTime(QDate(2024, 1, 2), QTime(9, 0));
    s->Tests.push_back(t);
    return s;
}

// The client with the answers given by position; the others stay never given.
std::shared_ptr<SubjectData> withAnswers(std::shared_ptr<SubjectData> s,
                                         std::initializer_list<std::pair<int, const char*>> answers) {
    // Writes into the client's existing first questionnaire entry. The index must lie within its
    // Value list.
    for (const auto& [i, text] : answers)
        s->QnA_List[0]->Value[static_cast<std::size_t>(i)] = QString::fromUtf8(text);
    s->QnA_List[0]->IsSet = true;
    return s;
}

// The same client as a fresh record: same names, fields and (copied) tests.
std::shared_ptr<SubjectData> copyOf(const SubjectData& s) {
    // The copy of SubjectData still shares its test and questionnaire records with the source. The
    // next lines replace them with fresh copies, so merging a copy cannot alter the stored
    // client's records.
    auto c = std::make_shared<SubjectData>(s);
    for (auto& t : c->Tests)
        t = std::make_shared<TestData>(*t);
    c->QnA_List[0] = std::make_shared<QnA_Data>(*s.QnA_List[0]);
    return c;
}

} // namespace

// Needed so the QTest columns below can hold vectors of clients.
Q_DECLARE_METATYPE(std::vector<std::shared_ptr<SubjectData>>)

// Which imported clients the import lists and against which stored client, and how clients and tests
// are combined.
class TestImportMerge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Module1::ResetState(); }

    void classify_data() {
        QTest::addColumn<std::vector<std::shared_ptr<SubjectData>>>("stored");
        QTest::addColumn<std::vector<std::shared_ptr<SubjectData>>>("imported");
        // One entry per listed client: "<imported index>:<level>:<stored index>".
        QTest::addColumn<QStringList>("listed");

        // ann2 differs from ann only in Phone1. bob differs from a plain client only in one test.
        const auto ann = client("Ann", "Lee");
        const auto bob = withTest(client("Bob", "Ray"), 6.2f);
        const auto ann2 = withPhone(client("Ann", "Lee"), QStringLiteral("555-0199"));
        const auto zed = client("Zed", "Ox");

        QTest::newRow("no stored clients: every one new")
            << std::vector<std::shared_ptr<SubjectData>>{} << std::vector{copyOf(*ann), copyOf(*bob)}
            << QStringList{"0:0:-1", "1:0:-1"};
        // Levels as the rows show them: 0 is new, with stored index -1; 1 is same name but other
        // personal data; 2 is same personal data but other tests. The exact copy of ann is left
        // out. That is why imported index 1 has no entry.
        QTest::newRow("new, identical, name match, other tests")
            << std::vector{ann, bob}
            << std::vector{client("Cy", "Do"), copyOf(*ann), withPhone(copyOf(*ann), "x"),
                           withTest(copyOf(*bob), 7.0f)}
            << QStringList{"0:0:-1", "2:1:0", "3:2:1"};
        QTest::newRow("letter case makes another name")
            << std::vector{ann} << std::vector{client("ann", "Lee")} << QStringList{"0:0:-1"};
        QTest::newRow("other name first, then identical: left out")
            << std::vector{zed, ann} << std::vector{copyOf(*ann)} << QStringList{};
        QTest::newRow("two stored of one name, the later identical: left out")
            << std::vector{ann2, ann} << std::vector{copyOf(*ann)} << QStringList{};
        // ann2 matches at level 1 and the second stored client at level 2. The higher level wins
        // and names stored index 1.
        QTest::newRow("two stored of one name: the closer match decides")
            << std::vector{ann2, withTest(copyOf(*ann), 5.0f)} << std::vector{copyOf(*ann)}
            << QStringList{"0:2:1"};
        QTest::newRow("two stored of one level: the first decides")
            << std::vector{ann2, withPhone(copyOf(*ann), "y")} << std::vector{copyOf(*ann)}
            << QStringList{"0:1:0"};
        QTest::newRow("the same new client twice: both listed")
            << std::vector{zed} << std::vector{copyOf(*ann), copyOf(*ann)} << QStringList{"0:0:-1", "1:0:-1"};

        // Questionnaire answers count as personal data, except that an import without answers keeps the
        // stored ones and so differs in nothing. A never-given answer is the empty text files store.
        const auto annAnswered = withAnswers(copyOf(*ann), {{0, "yes"}, {3, "daily"}});
        QTest::newRow("answers where the stored client has none: name match")
            << std::vector{ann} << std::vector{withAnswers(copyOf(*ann), {{0, "yes"}})}
            << QStringList{"0:1:0"};
        QTest::newRow("other answers: name match")
            << std::vector{annAnswered} << std::vector{withAnswers(copyOf(*ann), {{0, "yes"}, {3, "weekly"}})}
            << QStringList{"0:1:0"};
        QTest::newRow("other answers and other tests: name match")
            << std::vector{annAnswered}
            << std::vector{withTest(withAnswers(copyOf(*ann), {{0, "no"}, {3, "daily"}}), 7.0f)}
            << QStringList{"0:1:0"};
        // Answers never given are read back as empty text. They still count as identical to the
        // stored client's never-given answers, so the client is left out.
        QTest::newRow("the same answers, never-given read back empty: left out") << std::vector{annAnswered}
                                                                                 <<
            [&] {
                auto c = copyOf(*annAnswered);
                for (auto& value : c->QnA_List[0]->Value)
                    value = value.value_or(QString(""));
                return std::vector{c};
            }() << QStringList{};
        QTest::newRow("no answers imported, stored ones kept: left out")
            << std::vector{annAnswered} << std::vector{copyOf(*ann)} << QStringList{};
        QTest::newRow("no answers imported, other tests: test match")
            << std::vector{annAnswered} << std::vector{withTest(copyOf(*ann), 7.0f)} << QStringList{"0:2:0"};
        // ann would be a name match (level 1), but annAnswered is identical, and the identical one
        // leaves the client out of the list.
        QTest::newRow("of two stored, the one with the same answers decides")
            << std::vector{ann, annAnswered} << std::vector{copyOf(*annAnswered)} << QStringList{};
    }
    void classify() {
        QFETCH(std::vector<std::shared_ptr<SubjectData>>, stored);
        QFETCH(std::vector<std::shared_ptr<SubjectData>>, imported);
        QFETCH(QStringList, listed);

        const auto rows = ImportMerge::Classify(imported, stored);
        QStringList got;
        for (const auto& row : rows) {
            // Each row's client is found among the imported records by pointer. -1 stays if the
            // row holds a record that was not imported.
            qint64 index = -1;
            for (std::size_t i = 0; i < imported.size(); ++i)
                if (imported[i] == row.client)
                    index = static_cast<qint64>(i);
            got << QStringLiteral("%1:%2:%3").arg(index).arg(row.level).arg(row.storedIndex);
        }
        QCOMPARE(got, listed);
    }

    void combine_data() {
        QTest::addColumn<QString>("former");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("sorted"); // the client's tests after the merge
        QTest::addColumn<QString>("kept");   // what CombineTests returns, before sorting

        // Incoming tests come first in CombineTests' result. A former test is dropped only when an
        // incoming one has the same time, so fB@10:00 gives way to iB@10:00.
        QTest::newRow("B replaced, A kept") << "fA@09:00 fB@10:00"
                                            << "iB@10:00 iC@11:00"
                                            << "fA iB iC"
                                            << "iB iC fA";
        QTest::newRow("nothing imported") << "f1@11:00 f2@09:00 f3@10:00"
                                          << ""
                                          << "f2 f3 f1"
                                          << "f1 f2 f3";
        QTest::newRow("no former tests") << ""
                                         << "i1@10:00"
                                         << "i1"
                                         << "i1";
        QTest::newRow("former tests sharing a time both stay") << "f1@10:00 f2@10:00"
                                                               << "i1@11:00"
                                                               << "f1 f2 i1"
                                                               << "i1 f1 f2";
        QTest::newRow("imported tests sharing a time both stay") << "f1@10:00"
                                                                 << "i1@10:00 i2@10:00"
                                                                 << "i1 i2"
                                                                 << "i1 i2";
        // Times are compared to the second: 10:00:00.400 and 10:00:00.900 are the same time, and
        // f1 is replaced.
        QTest::newRow("same time to the second, milliseconds aside") << "f1@10:00:00.400"
                                                                     << "i1@10:00:00.900"
                                                                     << "i1"
                                                                     << "i1";
        QTest::newRow("one second apart is another time") << "f1@10:00:01"
                                                          << "i1@10:00:00"
                                                          << "i1 f1"
                                                          << "i1 f1";
        // One undated import replaces both undated former tests, but not f3. The sorted order puts
        // undated tests before dated ones.
        QTest::newRow("undated replaced only by undated") << "f1@- f2@- f3@10:00"
                                                          << "i1@-"
                                                          << "i1 f3"
                                                          << "i1 f3";
        QTest::newRow("undated former kept beside dated import") << "f1@- f2@10:00"
                                                                 << "i1@10:00"
                                                                 << "f1 i1"
                                                                 << "i1 f1";
        QTest::newRow("dated former kept beside undated import") << "f1@10:00"
                                                                 << "i1@-"
                                                                 << "i1 f1"
                                                                 << "i1 f1";
    }
    void combine() {
        QFETCH(QString, former);
        QFETCH(QString, incoming);
        QFETCH(QString, sorted);
        QFETCH(QString, kept);
        Tests tests;
        const TestList formerTests = tests.make(former);
        const TestList incomingTests = tests.make(incoming);
        // The same Tests object made both lists, so labels of either can be read back.
        QCOMPARE(tests.labels(ImportMerge::CombineTests(incomingTests, formerTests)), kept);

        // Client merge: the imported record takes the stored one's place.
        auto stored = client("Ann", "Lee");
        stored->Tests = formerTests;
        auto imported = withPhone(client("Ann", "Lee"), QStringLiteral("555-0199"));
        imported->Tests = incomingTests;
        // A first client is placed ahead of the stored one, so the merge must use index 1 and not
        // simply the first entry.
        Module1::Subjects = {client("Abe", "Ax"), stored};
        ImportMerge::MergeClient(1, imported);
        QCOMPARE(Module1::Subjects[1], imported);
        QCOMPARE(tests.labels(imported->Tests), sorted);
        // After the merge, Module1::tmpTestList holds the stored client's former tests, in their
        // former order.
        QCOMPARE(tests.labels(Module1::tmpTestList), tests.labels(formerTests));

        // Test import: the chosen tests go to the client.
        auto target = client("Ann", "Lee");
        target->Tests = formerTests;
        ImportMerge::MergeTests(*target, incomingTests);
        QCOMPARE(tests.labels(target->Tests), sorted);
        QCOMPARE(tests.labels(Module1::tmpTestList), tests.labels(formerTests));
    }

    // The loop runs once with an import without answers and once with one that has answers.
    void mergeKeepsAnswersOnlyWhenImportHasNone() {
        for (const bool importedHasAnswers : {false, true}) {
            auto stored = client("Ann", "Lee");
            stored->QnA_List[0]->Value[2] = QStringLiteral("stored answer");
            stored->QnA_List[0]->IsSet = true;
            const auto storedAnswers = stored->QnA_List[0];
            auto imported = copyOf(*stored);
            // A fresh questionnaire entry, so that without answers it carries nothing of the
            // stored one.
            imported->QnA_List[0] = std::make_shared<QnA_Data>();
            imported->QnA_List[0]->Set_Num(10);
            if (importedHasAnswers) {
                imported->QnA_List[0]->Value[2] = QStringLiteral("imported answer");
                imported->QnA_List[0]->IsSet = true;
            }
            Module1::Subjects = {stored};
            ImportMerge::MergeClient(0, imported);
            QCOMPARE(Module1::Subjects[0], imported);
            QCOMPARE(*imported->QnA_List[0]->Value[2], importedHasAnswers ? QStringLiteral("imported answer")
                                                                          : QStringLiteral("stored answer"));
            // Without imported answers, the merged record holds the stored client's questionnaire
            // object itself, not a copy of it.
            QCOMPARE(imported->QnA_List[0] == storedAnswers, !importedHasAnswers);
        }
    }

    // Two imported clients merged into one stored client in turn: the second merge takes the first's
    // result as the stored client; appending in between moves no stored client.
    void mergesInRowOrder() {
        Tests tests;
        auto stored = client("Ann", "Lee");
        stored->Tests = tests.make("fA@08:00 fB@09:00");
        auto first = withPhone(client("Ann", "Lee"), "1");
        first->Tests = tests.make("p1@09:00 p2@10:00");
        auto second = withPhone(client("Ann", "Lee"), "2");
        second->Tests = tests.make("q1@10:00");
        auto fresh = client("New", "One");
        Module1::Subjects = {stored};

        // Worked through: fA@08 fB@09 merged with p1@09 p2@10 gives fA p1 p2.
        // DataSet::ImportClient then appends fresh at index 1. Merging q1@10 into that result at
        // index 0 replaces p2 and gives fA p1 q1.
        ImportMerge::MergeClient(0, first);
        DataSet::ImportClient(fresh);
        ImportMerge::MergeClient(0, second);
        QCOMPARE(Module1::Subjects.size(), std::size_t(2));
        QCOMPARE(Module1::Subjects[0], second);
        QCOMPARE(Module1::Subjects[1], fresh);
        QCOMPARE(tests.labels(second->Tests), QStringLiteral("fA p1 q1"));
    }
};

VELANTRY_TEST_MAIN(TestImportMerge)
#include "tst_importmerge.moc"
