/*
 * Shows tests as rows of a flat QTreeWidget whose cells are painted by TestListDelegate, which
 * lays a row background under each cell before the standard content. MakeRow builds every row from
 * TestRows::TestRowTexts, with a date format that DateFormat caches and FitsDateColumn measures
 * against the date column. Each row keeps its tag as Qt::UserRole data of column 0, and its check
 * state, when it has one, on column 0 too, so Tag, IsChecked and CheckedTags read rows in their
 * current order.
 */
#include "controls/TestList.h"

#include "controls/TestRows.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <utility>

TestListDelegate::TestListDelegate(QObject* parent, BackgroundPaint paint)
    : QStyledItemDelegate(parent), mPaint(std::move(paint)) {}

void TestListDelegate::SetBackgroundPaint(BackgroundPaint paint) {
    mPaint = std::move(paint);
}

// The clip keeps a background handler from painting outside the cell. Save and restore return the
// painter to its earlier state before the base class draws the text and check box over the
// background.
void TestListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    painter->setClipRect(option.rect);
    if (mPaint) {
        mPaint(*painter, option.rect, index.row(), index.column());
    } else {
        // With no model the row count is 0, so PaintTestRowBackground paints nothing for any row.
        const int rows = index.model() ? index.model()->rowCount(index.parent()) : 0;
        TestRows::PaintTestRowBackground(*painter, option.rect, index.row(), rows);
    }
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}

// The delegate has the list as its parent, so the list owns it and mDelegate stays valid for the
// list's lifetime.
TestList::TestList(QWidget* parent) : QTreeWidget(parent), mDelegate(new TestListDelegate(this)) {
    SetColumns(TestRows::DialogTestHeadings(), TestRows::DialogTestColumnWidths());
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setStretchLastSection(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    SetRowsMovable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(mDelegate);
}

// Columns without a width in `widths` keep the tree's default width.
void TestList::SetColumns(const QStringList& headings, const QVector<int>& widths) {
    setColumnCount(static_cast<int>(headings.size()));
    setHeaderLabels(headings);
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c]);
}

// Rows that already exist keep or lack their box. DateFormat also sees the change, because a check
// indicator narrows the date cell's text rectangle.
void TestList::SetCheckable(bool checkable) {
    mCheckable = checkable;
}

void TestList::SetRowsMovable(bool movable) {
    setDragEnabled(movable);
    setAcceptDrops(movable);
    setDropIndicatorShown(movable);
    setDragDropMode(movable ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
}

void TestList::SetBackgroundPaint(TestListDelegate::BackgroundPaint paint) {
    mDelegate->SetBackgroundPaint(std::move(paint));
    // Repaints the rows already visible with the new handler.
    viewport()->update();
}

QTreeWidgetItem* TestList::MakeRow(const TestData& test, qint64 tag, bool checked) const {
    auto* item = new QTreeWidgetItem(TestRows::TestRowTexts(test, DateFormat()));
    // A row is dropped between rows, never onto one (it would become a child row).
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    item->setData(0, Qt::UserRole, tag);
    if (mCheckable)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QTreeWidgetItem* TestList::AddRow(const TestData& test, qint64 tag, bool checked) {
    QTreeWidgetItem* item = MakeRow(test, tag, checked);
    addTopLevelItem(item);
    return item;
}

// Null entries get no row but still use up their index, so tags stay the indices into `tests`: {a,
// null, b} gives two rows tagged 0 and 2.
void TestList::Fill(const std::vector<std::shared_ptr<TestData>>& tests, bool checked) {
    clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(tests.size()));
    for (std::size_t i = 0; i < tests.size(); ++i) {
        if (tests[i])
            rows.append(MakeRow(*tests[i], static_cast<qint64>(i), checked));
    }
    addTopLevelItems(rows);
}

// A date must fit in both the normal and the bold font. With a hypothetical text rectangle 80 px
// wide and a margin of 3, a text fits only up to 74 px.
bool TestList::FitsDateColumn(const QString& text) const {
    QFont bold = font();
    bold.setBold(true);
    for (const QFont& face : {font(), bold}) {
        // The cell laid out as the item delegate lays it out; the style elides text wider than the text
        // rectangle less its margins.
        QStyleOptionViewItem option;
        option.initFrom(this);
        option.font = face;
        option.fontMetrics = QFontMetrics(face);
        // The height is the font's line height plus 4, which gives the style a full cell to work
        // from.
        option.rect = QRect(0, 0, columnWidth(0), option.fontMetrics.height() + 4);
        option.features = QStyleOptionViewItem::HasDisplay;
        if (mCheckable)
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.text = text;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        const QRect textRect = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        if (option.fontMetrics.horizontalAdvance(text) > textRect.width() - 2 * margin)
            return false;
    }
    return true;
}

QString TestList::DateFormat() const {
    const QLocale locale;
    // The key joins the locale's name and its short format, so a changed format under the same
    // name is still caught. An empty cached format forces the first computation.
    const QString localeKey = locale.name() + locale.dateFormat(QLocale::ShortFormat);
    DateFormatCache& cache = mDateFormat;
    if (cache.format.isEmpty() || cache.locale != localeKey || cache.font != font() ||
        cache.width != columnWidth(0) || cache.checkable != mCheckable) {
        cache = {localeKey, font(), columnWidth(0), mCheckable,
                 TestRows::DateFormat(locale, [this](const QString& text) { return FitsDateColumn(text); })};
    }
    return cache.format;
}

void TestList::SetTag(int row, qint64 tag) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(0, Qt::UserRole, tag);
}

// Fill only gives tags of 0 and above, so -1 cannot be mistaken for a tag that Fill set.
qint64 TestList::Tag(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toLongLong() : -1;
}

bool TestList::IsChecked(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

void TestList::SetChecked(int row, bool checked) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TestList::SetAllChecked(bool checked) {
    for (int r = 0; r < topLevelItemCount(); ++r)
        SetChecked(r, checked);
}

// Rows are read top to bottom as they stand now, so after a drag the tags follow the shown order,
// not the fill order.
QList<qint64> TestList::CheckedTags() const {
    QList<qint64> tags;
    for (int r = 0; r < topLevelItemCount(); ++r) {
        if (IsChecked(r))
            tags.append(Tag(r));
    }
    return tags;
}
