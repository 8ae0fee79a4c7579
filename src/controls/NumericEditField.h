#pragma once

#include "controls/TextField.h"

#include <QString>

// Text fields for an unsigned decimal number. Both let only digits, one decimal point and control keys
// through at the keyboard, and both reduce their text to its digits and its first decimal point, moving
// the caret to make up for the removed characters. A comma, typed or pasted, is a decimal point and is
// cleaned into a full stop. They differ in who starts the cleaning:
//
// - NumericEditFieldB is cleaned by the window that holds it: the window's handler of textChanged()
//   calls ScanText() before it reads the text.
// - NumericEditField cleans itself after every change the user makes (typing, deleting, pasting,
//   dropping). Text that the program assigns with setText() stays exactly as assigned.
//
// Leaving either field collapses its selection onto the selection's start.

class NumericEditFieldB : public TextField {
    Q_OBJECT

public:
    explicit NumericEditFieldB(QWidget* parent = nullptr);

    // Cleans the text to digits and the first decimal point and corrects the caret.
    void ScanText();

protected:
    // True swallows the key (given as its one-character text).
    virtual bool KeyDown(const QString& key);
    virtual void LostFocus();
    // The key when it may pass, else an empty text.
    virtual QString AcceptNumericOnly(const QString& key, NumericEditFieldB* field);
    // The digits of s and its first decimal point (as a full stop), in order.
    virtual QString RemoveNonNumeric(const QString& s);

    bool event(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class NumericEditField : public TextField {
    Q_OBJECT

public:
    explicit NumericEditField(QWidget* parent = nullptr);

    // The key when it may pass, else an empty text.
    virtual QString AcceptNumericOnly(const QString& key, NumericEditField* field);
    // The digits of s and its first decimal point (as a full stop), in order.
    virtual QString RemoveNonNumeric(const QString& s);

protected:
    // Runs after each change the user makes: cleans the text and corrects the caret.
    virtual void TextChange();
    // True swallows the key (given as its one-character text).
    virtual bool KeyDown(const QString& key);
    virtual void LostFocus();

    bool event(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};
