#pragma once

#include <QLineEdit>

class QValidator;

// A single-line text field whose maximum length binds only what the user types, pastes or drops.
// QLineEdit::setMaxLength also cuts text that the program writes; this field keeps such text whole, so
// a stored value longer than the box is never cut short on its way through a form.
//
// setMaxLength() and maxLength() hide QLineEdit's functions of the same name: call them through this
// class (or a subclass), not through a QLineEdit pointer. Text set through either setText() is kept whole.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    // The longest text that the user's own edits may produce (32767 by default). An edit that would
    // make the text longer than this, and longer than it already is, is refused whole. Lengths are
    // measured by MeasuredLength.
    void setMaxLength(int length);
    int maxLength() const { return typedMaxLength; }
    // Sets the text whole, whatever its length (also from inside this field's own signal handlers).
    void setText(const QString& text);

protected:
    // The length of `text` that counts against the maximum: all of it here. A field that cleans what
    // the user enters counts what its cleaning will keep.
    virtual qsizetype MeasuredLength(const QString& text) const { return text.size(); }

    bool event(QEvent* e) override;

private:
    friend class TypedLengthValidator;
    int typedMaxLength = 32767;
    bool programWriting = false; // setText() is at work
    int eventDepth = 0;          // the field is handling an event: edits now are the user's
    QString lastText;            // the text before the edit being validated
};
