#pragma once

#include <QStyledItemDelegate>
#include <functional>

class QPainter;

// Item delegate of a test list: before a cell's content is drawn, the row-background callback paints
// its background (by default TestListStyle::PaintRowBackground with the model's row count). Set it on a
// QTreeWidget or QTableWidget with setItemDelegate.
class TestListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // painter (already limited to the cell), cell rectangle, row, column; returns whether the background
    // was fully handled.
    using BackgroundPaint = std::function<bool(QPainter&, const QRect&, int, int)>;

    explicit TestListDelegate(QObject* parent = nullptr, BackgroundPaint paint = {});

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    BackgroundPaint mPaint;
};
