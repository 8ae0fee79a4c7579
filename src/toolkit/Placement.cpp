/*
 * Records each placed control's window-coordinate rectangle and, per container, its anchored
 * controls with their designed rectangles and the container's designed size. On a resize of such a
 * container, each anchored control that still exists is laid out again from its design, moved or
 * stretched by how far the container's size differs from its designed size.
 */
#include "toolkit/Placement.h"

#include <QColor>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace Toolkit {

Placement::Placement(QWidget* window, QSize design) : QObject(window), mWindow(window), mDesign(design) {}

Placement::Placement(QWidget* window) : Placement(window, window->size()) {}

QPoint Placement::originOf(QWidget* container) const {
    if (container == mWindow)
        return QPoint();
    // A placed container counts from its recorded design spot, not from where anchoring has since
    // moved it.
    const auto placed = mPlaced.constFind(container);
    if (placed != mPlaced.constEnd())
        return placed->topLeft();
    return container->mapTo(mWindow, QPoint(0, 0));
}

QSize Placement::designSizeOf(QWidget* container) const {
    if (container == mWindow)
        return mDesign;
    const auto placed = mPlaced.constFind(container);
    return placed != mPlaced.constEnd() ? placed->size() : container->size();
}

void Placement::Put(QWidget* control, QWidget* container, const char* name, int left, int top, int width,
                    int height, int anchors) {
    control->setParent(container);
    control->setObjectName(QString::fromLatin1(name));
    const QRect inWindow(left, top, width, height);
    // Example: a group placed at (15, 76) and a list given at (21, 94) put the list at (6, 18)
    // inside the group.
    const QRect design = inWindow.translated(-originOf(container));
    control->setGeometry(design);
    // Connected once per control; on destruction the control leaves the rectangles, and any
    // anchored list kept for it as a container.
    if (!mPlaced.contains(control))
        connect(control, &QObject::destroyed, this, [this, control] {
            mPlaced.remove(control);
            mAnchored.remove(control);
        });
    mPlaced.insert(control, inWindow);
    if (anchors == AnchorTopLeft)
        return;
    std::vector<Anchored>& list = mAnchored[container];
    // The filter is installed only with the container's first anchored control.
    if (list.empty())
        container->installEventFilter(this);
    list.push_back({control, design, designSizeOf(container), anchors});
}

QRect Placement::Designed(const QWidget* control) const {
    return mPlaced.value(control);
}

bool Placement::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const auto found = mAnchored.constFind(watched);
        if (found != mAnchored.constEnd()) {
            const QSize size = static_cast<QWidget*>(watched)->size();
            for (const Anchored& item : *found) {
                QWidget* control = item.control.data();
                // Lists keep deleted controls as null pointers, skipped here.
                if (!control)
                    continue;
                // Example: designed 605 by 328 and resized to 705 by 378 gives dx 100 and dy 50,
                // so a right-bottom button at (510, 289) goes to (610, 339).
                const int dx = size.width() - item.parentDesign.width();
                const int dy = size.height() - item.parentDesign.height();
                QRect rect = item.design;
                // Both horizontal anchors stretch, right alone moves, otherwise the designed spot
                // stays; the vertical pair works the same way.
                if ((item.anchors & AnchorLeft) && (item.anchors & AnchorRight))
                    rect.setWidth(rect.width() + dx);
                else if (item.anchors & AnchorRight)
                    rect.moveLeft(rect.left() + dx);
                if ((item.anchors & AnchorTop) && (item.anchors & AnchorBottom))
                    rect.setHeight(rect.height() + dy);
                else if (item.anchors & AnchorBottom)
                    rect.moveTop(rect.top() + dy);
                control->setGeometry(rect);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void SetColours(QWidget* box, const QColor& text, const QColor& base) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, base);
    box->setPalette(palette);
}

} // namespace Toolkit
