#pragma once

#include "records/TestData.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

// The program's test list: one row per test with the nine cell texts of TestRows::TestRowTexts (the date
// in the locale's short form, or in a numeric one where that does not fit the date column), zebra
// rows painted by TestRows::PaintTestRowBackground, and on each row a tag (the test's index in the list
// it was filled from) and, in a checkable list, a check box in the first column.
//
// The chart selection, test import and test export windows use it as it is made: nine columns with the
// dialogs' headings and widths, check boxes on.
//
//     auto* list = place->Make<TestList>(group, "Test_List", 21, 94, 563, 180, Toolkit::AnchorAll);
//     list->Fill(subject->Tests, /*checked=*/true);        // row i shows Tests[i] with tag i
//     list->SetRowsMovable(true);                          // the chart selection only: drag to reorder
//     connect(selAll, &QPushButton::clicked, list, [list] { list->SetAllChecked(true); });
//     for (qint64 tag : list->CheckedTags()) ...           // checked rows, top row first
//
// A window with its own row-background handler passes it to SetBackgroundPaint; the main window sets its
// own headings and widths with SetColumns and leaves the check boxes off.

// Paints a test list's cells: the row background first (by default the shared zebra rows), then the
// cell's content.
class TestListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // painter (already limited to the cell), cell rectangle, row, column; returns whether the background
    // was fully handled.
    using BackgroundPaint = std::function<bool(QPainter&, const QRect&, int, int)>;

    explicit TestListDelegate(QObject* parent = nullptr, BackgroundPaint paint = {});
    void SetBackgroundPaint(BackgroundPaint paint);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    BackgroundPaint mPaint;
};

class TestList : public QTreeWidget {
    Q_OBJECT
public:
    // A checkable list with the dialogs' nine headings and widths. One row can be selected, none needs
    // to be; columns can be resized; no horizontal scroll bar; rows are not movable.
    explicit TestList(QWidget* parent = nullptr);

    // Other headings and widths (the main window's).
    void SetColumns(const QStringList& headings, const QVector<int>& widths);
    // Whether rows added from now on carry a check box in the first column.
    void SetCheckable(bool checkable);
    bool IsCheckable() const { return mCheckable; }
    // Whether the user can reorder the rows by dragging them; a moved row keeps its cells, its check box
    // and its tag, and rows cannot be dragged out of the list or onto another row.
    void SetRowsMovable(bool movable);
    // The row-background handler (painter, cell, row, column; returns whether it fully handled the
    // background). Null restores the shared zebra rows.
    void SetBackgroundPaint(TestListDelegate::BackgroundPaint paint);

    // A row showing `test`, tagged `tag`, its box checked or clear in a checkable list; not yet added
    // (many rows go in faster in one addTopLevelItems).
    QTreeWidgetItem* MakeRow(const TestData& test, qint64 tag, bool checked = false) const;
    // Appends such a row.
    QTreeWidgetItem* AddRow(const TestData& test, qint64 tag, bool checked = false);
    // Replaces the rows by one per test, row i tagged i.
    void Fill(const std::vector<std::shared_ptr<TestData>>& tests, bool checked = false);
    // Tags row r with `tag` (the main window renumbers its rows after a deletion).
    void SetTag(int row, qint64 tag);

    int RowCount() const { return topLevelItemCount(); }
    // The tag of row `row`, or -1 when there is no such row.
    qint64 Tag(int row) const;
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    // Checks ("All") or clears ("None") every row's box; the selection and the order stay.
    void SetAllChecked(bool checked);
    // The tags of the checked rows, top row first.
    QList<qint64> CheckedTags() const;

private:
    // Whether `text` shows whole in the date column, in the list's font and in its bold form (the main
    // window sets its newest test in bold).
    bool FitsDateColumn(const QString& text) const;
    // The date column's format for the rows made now; worked out again when the locale, the font, the
    // column's width or the check boxes have changed since the last row.
    QString DateFormat() const;

    TestListDelegate* mDelegate;
    bool mCheckable = true;
    struct DateFormatCache {
        QString locale;
        QFont font;
        int width = -1;
        bool checkable = false;
        QString format;
    };
    mutable DateFormatCache mDateFormat;
};
