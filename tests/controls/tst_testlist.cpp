#include "controls/TestList.h"
#include "controls/TestRows.h"
#include "support/Builders.h"
#include "support/TestEnvironment.h"
#include "toolkit/Fonts.h"

#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QScopeGuard>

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

    // The date column keeps its width in every locale: a date shows whole, in the locale's short form
    // where that fits (en_US, de_DE) and in the numeric one where it does not (the C locale's
    // "15 Nov 2026" would be cut to "15 Nov 2…"). Each row's date cell is painted as it is in a column
    // wide enough for its text: no ellipsis. The main window's list has no check boxes and its top row
    // in bold.
    void datesFitTheirColumn_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<QString>("expected");
        for (bool mainWindow : {false, true}) {
            const char* list = mainWindow ? "main window" : "dialogs";
            QTest::addRow("C, %s", list) << "C" << mainWindow << "2026-11-15";
            QTest::addRow("en_US, %s", list) << "en_US" << mainWindow << "11/15/26";
            QTest::addRow("de_DE, %s", list) << "de_DE" << mainWindow << "15.11.26";
        }
    }
    void datesFitTheirColumn() {
        QFETCH(QString, locale);
        QFETCH(bool, mainWindow);
        QFETCH(QString, expected);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        // The widest month names and day names of the year.
        const std::vector<std::shared_ptr<TestData>> tests = {
            testenv::MakeTest(QDateTime(QDate(2026, 11, 15), QTime(9, 30))),
            testenv::MakeTest(QDateTime(QDate(2026, 5, 27), QTime(23, 59))),
            testenv::MakeTest(QDateTime(QDate(2026, 9, 30), QTime(12, 0))),
            testenv::MakeTest(QDateTime(QDate(2026, 12, 23), QTime(0, 0)))};
        const auto makeList = [&](TestList& list) {
            list.resize(563, 180);
            list.setFont(Toolkit::Font(QStringLiteral("Arial"), 12));
            if (mainWindow) {
                list.SetColumns(TestRows::MainTestHeadings(), TestRows::MainTestColumnWidths());
                list.SetCheckable(false);
            }
            list.Fill(tests);
            if (mainWindow) {
                QFont bold = list.font();
                bold.setBold(true);
                for (int c = 0; c < list.columnCount(); ++c)
                    list.topLevelItem(0)->setFont(c, bold);
            }
        };
        TestList list;
        makeList(list);
        QCOMPARE(list.topLevelItem(0)->text(0), expected);
        if (locale != QLatin1String("C")) {
            QCOMPARE(list.topLevelItem(0)->text(0),
                     QLocale().toString(QDate(2026, 11, 15), QLocale::ShortFormat));
        }
        TestList wide;
        makeList(wide);
        wide.setColumnWidth(0, 300);
        for (int r = 0; r < list.RowCount(); ++r)
            wide.topLevelItem(r)->setText(0, list.topLevelItem(r)->text(0));
        const QImage shot = list.viewport()->grab().toImage();
        const QImage wideShot = wide.viewport()->grab().toImage();
        for (int r = 0; r < list.RowCount(); ++r) {
            const QRect rect = list.visualItemRect(list.topLevelItem(r));
            const QRect cell(0, rect.top(), list.columnWidth(0), rect.height());
            QVERIFY2(shot.copy(cell) == wideShot.copy(cell), qPrintable(list.topLevelItem(r)->text(0)));
        }
    }
};

VELANTRY_TEST_MAIN(TestTestList)
#include "tst_testlist.moc"
