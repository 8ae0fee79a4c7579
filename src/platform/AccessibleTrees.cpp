#include "platform/AccessibleTrees.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTreeView>
#include <climits>
#include <utility>

namespace platform {

namespace {

// The first direct child of `owner` of the class T, or null.
template <typename T> T* childOf(const QObject* owner) {
    for (QObject* child : owner->children()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

// QAbstractItemView::executeDelayedItemsLayout(), which is protected, called through a class that names it:
// the view lays out the rows it has put off laying out (a no-op when it has none to lay out).
class LayoutNow : public QAbstractItemView {
public:
    LayoutNow() = delete;

    static void Run(QAbstractItemView* view) { (view->*(&LayoutNow::executeDelayedItemsLayout))(); }
};

// An interface of nothing, registered for a moment to learn the cache's next id: the cache numbers the
// interfaces it is given one after the other, from just above INT_MAX.
class IdProbe : public QAccessibleInterface {
public:
    bool isValid() const override { return false; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return QAccessible::State(); }
};

// Deletes from the cache the cells that tree views left behind: every interface of no object that is a
// tree's row cell or column header and whose view is gone or going (its model may be gone too). A tree's
// cells belong to nobody (QAccessibleTree keeps none of them), so nothing else would. A list's or table's
// cells are left alone: their view's interface deletes them itself. (Ids used up to their end and begun
// again from the start, after some two billion interfaces, are looked at only as far as the new ones go.)
void deleteCellsOfGoneTrees() {
    const QAccessible::Id first = QAccessible::Id(INT_MAX) + 1;
    const QAccessible::Id next = QAccessible::registerAccessibleInterface(new IdProbe);
    QAccessible::deleteAccessibleInterface(next);
    for (QAccessible::Id id = first; id < next; ++id) {
        QAccessibleInterface* cell = QAccessible::accessibleInterface(id);
        if (!cell || cell->object())
            continue;
        const QAccessible::Role role = cell->role();
        if ((role == QAccessible::TreeItem || role == QAccessible::ColumnHeader) && !cell->isValid())
            QAccessible::deleteAccessibleInterface(id);
    }
}

// One tree view's watch, a child of the view: it lives and goes with it. It follows the view's model, and
// while accessibility is in use, it has the view lay out its rows once its model has changed them (its
// connections come after the view's own, which only put the layout off). When the view goes, so do the
// cells it left.
class TreeRows : public QObject {
public:
    explicit TreeRows(QTreeView* view) : mView(view) {}
    ~TreeRows() override { deleteCellsOfGoneTrees(); }

    // Connects to the view's model, once more when the view has another.
    void Follow() {
        QAbstractItemModel* model = mView->model();
        if (model == mModel)
            return;
        for (const QMetaObject::Connection& connection : std::as_const(mConnections))
            disconnect(connection);
        mConnections.clear();
        mModel = model;
        if (!model)
            return;
        using Model = QAbstractItemModel;
        mConnections = {connect(model, &Model::rowsInserted, this, &TreeRows::layOut),
                        connect(model, &Model::rowsRemoved, this, &TreeRows::layOut),
                        connect(model, &Model::rowsMoved, this, &TreeRows::layOut),
                        connect(model, &Model::columnsInserted, this, &TreeRows::layOut),
                        connect(model, &Model::columnsRemoved, this, &TreeRows::layOut),
                        connect(model, &Model::columnsMoved, this, &TreeRows::layOut),
                        connect(model, &Model::layoutChanged, this, &TreeRows::layOut),
                        connect(model, &Model::modelReset, this, &TreeRows::layOut)};
    }

private:
    void layOut() {
        if (QAccessible::isActive())
            LayoutNow::Run(mView);
    }

    QTreeView* mView;
    QPointer<QAbstractItemModel> mModel;
    QList<QMetaObject::Connection> mConnections;
};

// Gives each tree view its watch as soon as it has a child (its header, made by its constructor), or else
// when it is first polished, and has the watch follow the view's model whenever the view gets a child: a
// view that takes another model makes a selection model for it, as its child, right after connecting to it.
// When accessibility comes into use, every tree view lays out the rows it had put off.
class TreeWatch : public QObject, public QAccessible::ActivationObserver {
public:
    explicit TreeWatch(QCoreApplication* application) : QObject(application) {
        application->installEventFilter(this);
        QAccessible::installActivationObserver(this);
    }
    ~TreeWatch() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override {
        if (!active)
            return;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* view = qobject_cast<QTreeView*>(widget))
                LayoutNow::Run(view);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Polish) {
            if (auto* view = qobject_cast<QTreeView*>(watched)) {
                TreeRows* rows = childOf<TreeRows>(view);
                if (!rows) {
                    // Made whole before it becomes the view's child: the child event that this sends
                    // finds it.
                    rows = new TreeRows(view);
                    rows->setParent(view);
                }
                rows->Follow();
            }
        }
        return false;
    }
};

} // namespace

void MendAccessibleTrees() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application && !childOf<TreeWatch>(application))
        new TreeWatch(application);
}

} // namespace platform
