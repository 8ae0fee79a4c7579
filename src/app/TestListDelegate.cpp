/*
 * Paints a test-list cell's background before the standard item drawing. A supplied callback is
 * used when there is one; otherwise the shared row style is used with the model's row count.
 */
#include "app/TestListDelegate.h"

#include "app/TestListStyle.h"

#include <QPainter>
#include <utility>

TestListDelegate::TestListDelegate(QObject* parent, BackgroundPaint paint)
    : QStyledItemDelegate(parent), mPaint(std::move(paint)) {}

void TestListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // Saving and restoring keep the clip and any painter changes made by the callback out of the
    // standard drawing, which then draws the text over the background.
    painter->save();
    painter->setClipRect(option.rect);
    if (mPaint) {
        mPaint(*painter, option.rect, index.row(), index.column());
    } else {
        const int rows = index.model() ? index.model()->rowCount(index.parent()) : 0;
        TestListStyle::PaintRowBackground(*painter, option.rect, index.row(), rows);
    }
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}
