#include "controls/TestList.h"
#include "support/Builders.h"
#include "support/TestEnvironment.h"

#include <QHeaderView>
#include <QImage>

namespace {
QDateTime at(int day, int hour) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, 5));
}
} // namespace

class TestTestList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The dialogs' list: nine headings and widths, one row per test with its texts, its tag and its box.
    void fillsFromTests() {
        TestList list;
        QCOMPARE(list.headerItem()->text(3), QStringLiteral("UPH"));
        QCOMPARE(list.headerItem()->text(8), QStringLiteral("Urea A."));
        QCOMPARE(list.columnWidth(0), 93);
        QCOMPARE(list.columnWidth(8), 55);
        list.Fill({testenv::MakeTest(at(1, 9)), testenv::MakeTest(std::nullopt, 7.25f),
                   testenv::MakeTest(at(3, 14))},
                  true);
        QCOMPARE(list.RowCount(), 3);
        QTreeWidgetItem* first = list.topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("3/1/24"));
        QCOMPARE(first->text(1), QStringLiteral("9:05 AM"));
        QCOMPARE(first->text(3), QStringLiteral("6.40"));
        // A test without a date has empty date and time cells.
        QCOMPARE(list.topLevelItem(1)->text(0), QString());
        QCOMPARE(list.topLevelItem(1)->text(1), QString());
        QCOMPARE(list.topLevelItem(1)->text(3), QStringLiteral("7.25"));
        QCOMPARE(list.Tag(2), qint64(2));
        QCOMPARE(list.Tag(3), qint64(-1));
        QCOMPARE(list.CheckedTags(), (QList<qint64>{0, 1, 2}));
        QVERIFY(list.selectedItems().isEmpty());
    }

    // "None", single boxes, "All"; checked rows are read top row first, and a row that moves takes its
    // tag and its box with it. Rows are dropped between rows, never onto one.
    void checksAndOrder() {
        TestList list;
        list.SetRowsMovable(true);
        QCOMPARE(list.dragDropMode(), QAbstractItemView::InternalMove);
        list.Fill({testenv::MakeTest(at(1, 9)), testenv::MakeTest(at(2, 9)), testenv::MakeTest(at(3, 9))});
        QCOMPARE(list.CheckedTags(), QList<qint64>());
        list.SetChecked(0, true);
        list.SetChecked(2, true);
        QCOMPARE(list.CheckedTags(), (QList<qint64>{0, 2}));
        QVERIFY(!(list.topLevelItem(0)->flags() & Qt::ItemIsDropEnabled));
        // Row 0 moved to the bottom, as a drag does it.
        list.addTopLevelItem(list.takeTopLevelItem(0));
        QCOMPARE(list.CheckedTags(), (QList<qint64>{2, 0}));
        list.SetAllChecked(false);
        QCOMPARE(list.CheckedTags(), QList<qint64>());
        list.SetAllChecked(true);
        QCOMPARE(list.CheckedTags(), (QList<qint64>{1, 2, 0}));
    }

    // Without check boxes (the main window's list) no row carries one.
    void withoutCheckBoxes() {
        TestList list;
        list.SetCheckable(false);
        list.AddRow(*testenv::MakeTest(at(1, 9)), 7);
        QVERIFY(!list.topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
        QCOMPARE(list.Tag(0), qint64(7));
        QCOMPARE(list.CheckedTags(), QList<qint64>());
    }

    // Even rows filled EBFBFF with a DBEFFF bottom line, odd rows only an EEEEEE bottom line, nothing
    // below the last row, as the list really paints itself.
    void paintsZebraRows() {
        TestList list;
        list.resize(600, 200);
        list.Fill({testenv::MakeTest(at(1, 9)), testenv::MakeTest(at(2, 9))});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shot = list.viewport()->grab().toImage();
        const QRect row0 = list.visualItemRect(list.topLevelItem(0));
        const QRect row1 = list.visualItemRect(list.topLevelItem(1));
        const int x = list.header()->sectionPosition(5) + list.columnWidth(5) - 3; // right of the text
        QCOMPARE(QColor(shot.pixel(x, row0.center().y())), QColor(0xEB, 0xFB, 0xFF));
        QCOMPARE(QColor(shot.pixel(x, row0.bottom())), QColor(0xDB, 0xEF, 0xFF));
        QCOMPARE(QColor(shot.pixel(x, row1.bottom())), QColor(0xEE, 0xEE, 0xEE));
        const QColor base = list.palette().color(QPalette::Base);
        QCOMPARE(QColor(shot.pixel(x, row1.center().y())), base);
        QCOMPARE(QColor(shot.pixel(x, row1.bottom() + 5)), base);
    }
};

VELANTRY_TEST_MAIN(TestTestList)
#include "tst_testlist.moc"
