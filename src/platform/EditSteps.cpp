#include "platform/EditSteps.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform {

namespace {

// Follows a box's input method: composing from an event that shows unfinished text (a preedit) until one
// that shows none (a commit, or the composition cancelled).
class CompositionWatch : public QObject {
public:
    explicit CompositionWatch(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

    bool composing = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::InputMethod)
            composing = !static_cast<const QInputMethodEvent*>(event)->preeditString().isEmpty();
        return false;
    }
};

bool isComposing(const QLineEdit* box) {
    for (QObject* child : box->children()) {
        if (const auto* watch = dynamic_cast<const CompositionWatch*>(child))
            return watch->composing;
    }
    return false;
}

} // namespace

void WatchComposition(QLineEdit* box) {
    new CompositionWatch(box);
}

void SeparateEditStep(QLineEdit* box) {
    if (isComposing(box))
        return;
    // QLineEdit marks a step's end when its caret moves (and when it is cleared); the mark takes effect with
    // the next change. The caret goes one place away and back, and the selection is restored as it was.
    const QSignalBlocker quiet(box);
    const QString text = box->text();
    if (text.isEmpty()) {
        // Clearing an empty box changes nothing but the mark.
        box->clear();
        return;
    }
    const int caret = box->cursorPosition();
    const bool selected = box->hasSelectedText();
    const int start = box->selectionStart();
    const int length = box->selectionLength();
    box->setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
    box->setCursorPosition(caret);
    if (selected) {
        // The caret stands at one end of the selection: the selection runs from the other end to it.
        if (caret == start)
            box->setSelection(start + length, -length);
        else
            box->setSelection(start, length);
    }
}

void InsertAsOwnStep(QLineEdit* box, const QString& text) {
    SeparateEditStep(box);
    box->insert(text);
    SeparateEditStep(box);
}

} // namespace platform
