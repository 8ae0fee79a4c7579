#include "app/ListOrder.h"
#include "records/Module1.h"
#include "support/TestEnvironment.h"

namespace {
std::shared_ptr<SubjectData> client(const char* first, const char* last, int id = 0) {
    auto s = std::make_shared<SubjectData>();
    s->FName = QString::fromUtf8(first);
    s->LName = QString::fromUtf8(last);
    s->Age = static_cast<float>(id);
    return s;
}
std::shared_ptr<TestData> test(std::optional<QDateTime> when, int id) {
    auto t = std::make_shared<TestData>();
    t->TDate = when;
    t->Sugars = static_cast<float>(id);
    return t;
}
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
}
} // namespace

class TestListOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Module1::ResetState(); }

    void subjects_data() {
        QTest::addColumn<bool>("byLastName");
        QTest::addColumn<QList<int>>("order"); // ids in sorted order
        // ids: 1 "Ann Zed", 2 "Zoe Abbot", 3 "ann zed" (case differs), 4 "Ann Zed" (equal to 1), 5 "Bob
        // Abbot". The tests' language is American English, whose collation puts lower case first.
        QTest::newRow("first name") << false << QList<int>{3, 1, 4, 5, 2};
        QTest::newRow("last name") << true << QList<int>{5, 2, 3, 1, 4};
    }
    void subjects() {
        QFETCH(bool, byLastName);
        QFETCH(QList<int>, order);
        Module1::SortSubjectsByLastName = byLastName;
        std::vector<std::shared_ptr<SubjectData>> list{client("Ann", "Zed", 1), client("Zoe", "Abbot", 2),
                                                       client("ann", "zed", 3), client("Ann", "Zed", 4),
                                                       client("Bob", "Abbot", 5)};
        const QStringList names = ListOrder::SortSubjects(list);
        QList<int> ids;
        QStringList fullNames;
        for (const auto& s : list) {
            ids.append(static_cast<int>(s->Age));
            fullNames.append(s->FullName());
        }
        QCOMPARE(ids, order);
        QCOMPARE(names, fullNames);
        // Sorting a sorted list changes nothing.
        const auto sorted = list;
        ListOrder::SortSubjects(list);
        QVERIFY(list == sorted);
    }

    // Dates ascending, a test without a date first, equal dates in their stored order; records move,
    // none is copied.
    void tests() {
        std::vector<std::shared_ptr<TestData>> list{test(at(3, 9), 1),      test(at(1, 9), 2),
                                                    test(at(3, 9), 3),      test(std::nullopt, 4),
                                                    test(at(2, 23, 59), 5), test(at(1, 9), 6)};
        const auto original = list;
        ListOrder::SortTests(list);
        QList<int> ids;
        for (const auto& t : list)
            ids.append(static_cast<int>(t->Sugars));
        QCOMPARE(ids, (QList<int>{4, 2, 6, 5, 1, 3}));
        QCOMPARE(list[0], original[3]);
        QCOMPARE(ListOrder::IndexOf(list, original[2]), qint64(5));
        QCOMPARE(ListOrder::IndexOf(list, std::shared_ptr<TestData>()), qint64(-1));
    }
};

VELANTRY_TEST_MAIN(TestListOrder)
#include "tst_listorder.moc"
