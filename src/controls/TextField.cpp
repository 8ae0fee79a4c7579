#include "controls/TextField.h"

#include <QValidator>

// Refuses an edit of the user's that makes the text longer than the field's maximum length and longer
// than it was. QLineEdit asks a validator about every change but keeps text that the program sets even
// when the validator refuses it, and undoes a refused edit of the user's whole.
class TypedLengthValidator : public QValidator {
public:
    explicit TypedLengthValidator(TextField* field) : QValidator(field), owner(field) {}

    State validate(QString& input, int&) const override {
        if (input.size() <= owner->typedMaxLength || input.size() <= owner->lastText.size())
            return Acceptable;
        return Invalid;
    }

private:
    TextField* owner;
};

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lastText = text; });
    setValidator(new TypedLengthValidator(this));
}

TextField::~TextField() = default;

void TextField::setMaxLength(int length) {
    typedMaxLength = length < 0 ? 0 : length;
}
