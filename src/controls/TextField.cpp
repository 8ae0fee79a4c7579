#include "controls/TextField.h"

#include <QValidator>

// Refuses an edit of the user's that makes the text longer than the field's maximum length and longer
// than it was, as the field measures them; QLineEdit then undoes the edit whole. The user's edits all happen
// while the field handles an event (keys, mouse, drops, input methods, its context menu). The program's own
// text is always accepted: a text refused here would be kept anyway, but would leave QLineEdit believing its
// text invalid, and it then lets the next edit through unchecked.
class TypedLengthValidator : public QValidator {
public:
    explicit TypedLengthValidator(TextField* field) : QValidator(field), owner(field) {}

    State validate(QString& input, int&) const override {
        if (owner->programWriting || owner->eventDepth == 0)
            return Acceptable;
        const qsizetype length = owner->MeasuredLength(input);
        if (length <= owner->typedMaxLength || length <= owner->MeasuredLength(owner->lastText))
            return Acceptable;
        return Invalid;
    }

private:
    TextField* owner;
};

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    // The field's text, not the signal's argument: a change made from a handler of textEdited (the
    // numeric field's cleaning) is announced before the edit that caused it, whose textChanged then
    // still carries the text as it was before the handler ran.
    connect(this, &QLineEdit::textChanged, this, [this] { lastText = text(); });
    setValidator(new TypedLengthValidator(this));
}

TextField::~TextField() = default;

void TextField::setMaxLength(int length) {
    typedMaxLength = length < 0 ? 0 : length;
}

void TextField::setText(const QString& text) {
    programWriting = true;
    QLineEdit::setText(text);
    programWriting = false;
}

bool TextField::event(QEvent* e) {
    ++eventDepth;
    const bool handled = QLineEdit::event(e);
    --eventDepth;
    return handled;
}
