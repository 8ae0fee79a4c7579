#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QColor;
class QWidget;

// Places a window's controls where its layout table says: positions are given in window coordinates,
// also for controls inside group boxes and placards, and anchors name the edges whose distance a control
// keeps when its container is resized (anchored to two opposite edges, it stretches).
//
//     auto* place = new Toolkit::Placement(this, QSize(605, 328));        // the window as designed
//     auto* group = place->Make<QGroupBox>(this, "GroupBox1", 15, 76, 575, 204, Toolkit::AnchorAll);
//     auto* list = place->Make<QListWidget>(group, "List", 21, 94, 563, 180,
//                                                 Toolkit::AnchorAll);     // window coordinates
//     place->Make<QPushButton>(this, "Cancel", 510, 289, 80, 25,
//                              Toolkit::AnchorRight | Toolkit::AnchorBottom);
//
// The placement is a child of the window and lives as long as it does.
namespace Toolkit {

enum Anchor : int {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
    AnchorTopLeft = AnchorLeft | AnchorTop,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};

class Placement : public QObject {
public:
    // `window` is the widget whose coordinates the table uses (a dialog, or a main window's central
    // widget); `design` its size in the table. Without a size, its size now is taken.
    Placement(QWidget* window, QSize design);
    explicit Placement(QWidget* window);

    // Makes a control of kind W inside `container`, names it and places it.
    template <typename W>
    W* Make(QWidget* container, const char* name, int left, int top, int width, int height,
            int anchors = AnchorTopLeft) {
        auto* control = new W(container);
        Put(control, container, name, left, top, width, height, anchors);
        return control;
    }

    // Puts an existing control inside `container` (made its parent), names it and places it at the
    // window coordinates given.
    void Put(QWidget* control, QWidget* container, const char* name, int left, int top, int width, int height,
             int anchors = AnchorTopLeft);

    // The window-coordinate rectangle a control was placed at (an empty one for any other widget).
    QRect Designed(const QWidget* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored {
        QPointer<QWidget> control;
        QRect design;       // in the container's coordinates
        QSize parentDesign; // the container's size as designed
        int anchors = 0;
    };

    QPoint originOf(QWidget* container) const;
    QSize designSizeOf(QWidget* container) const;

    QWidget* mWindow;
    QSize mDesign;
    QHash<const QWidget*, QRect> mPlaced; // window coordinates of every control placed
    QHash<const QObject*, std::vector<Anchored>> mAnchored;
};

// Sets the text and background colours of an entry box.
void SetColours(QWidget* box, const QColor& text, const QColor& base);

} // namespace Toolkit
