#include "platform/LineEditSelections.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace platform {

namespace {

// Whether `owner` has a direct child of the class T.
template <typename T> bool hasChildOf(const QObject* owner) {
    for (const QObject* child : owner->children()) {
        if (dynamic_cast<const T*>(child))
            return true;
    }
    return false;
}

// One box's mending, a child of the box: it lives and goes with it.
class SelectionMend : public QObject {
public:
    explicit SelectionMend(QLineEdit* box) : QObject(box), mBox(box) {
        connect(box, &QLineEdit::textChanged, this, &SelectionMend::mend);
        connect(box, &QLineEdit::selectionChanged, this, &SelectionMend::mend);
    }

private:
    // Drops a selection the box's text does not hold. (Deselecting from inside these signals is safe: the
    // line edit has finished the change and cleared its marks of it before it emits them.)
    void mend() {
        if (!mBox->hasSelectedText())
            return;
        // With an input mask text() leaves the mask's blanks out, and the selection counts them.
        const bool pastEnd = mBox->inputMask().isEmpty() && mBox->selectionEnd() > mBox->text().size();
        if (mBox->selectionStart() < 0 || pastEnd)
            mBox->deselect();
    }

    QLineEdit* mBox;
};

// Gives each line edit its mending the first time it is polished (before it is first shown) or takes a
// key, the focus, a click or a drag: before the user can make an edit to redo.
class LineEditWatch : public QObject {
public:
    explicit LineEditWatch(QCoreApplication* application) : QObject(application) {
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FocusIn:
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
            if (auto* box = qobject_cast<QLineEdit*>(watched); box && !hasChildOf<SelectionMend>(box))
                new SelectionMend(box);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void MendLineEditSelections() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application && !hasChildOf<LineEditWatch>(application))
        new LineEditWatch(application);
}

} // namespace platform
