#pragma once

#include "controls/TextField.h"

#include <QString>

// Text fields for an unsigned decimal number. Both let only digits, one decimal point and control keys
// through at the keyboard, and both reduce their text to its digits and its decimal point, the caret
// staying after the characters it stood after (NumericEntry). A comma, typed or pasted, can be a decimal
// point and is then cleaned into a full stop.
//
// What the user types, pastes or drops is cleaned as it comes in, on its own (NumericEntry::CleanInsertion):
// the field's text, already clean, is never read again, and the text written is clean. The whole-text
// cleaning (RemoveNonNumeric) is for every other text: what the program assigns, an input method's commit,
// text moved within the field. Who starts that cleaning differs:
//
// - NumericEditFieldB is cleaned by the window that holds it: the window's handler of textChanged()
//   calls ScanText() before it reads the text.
// - NumericEditField cleans itself after every change the user makes (typing, deleting, pasting,
//   dropping). Text that the program assigns with setText() stays exactly as assigned.
//
// Undo and Redo step through the field's values one typed key or one paste at a time. Leaving either field
// collapses its selection onto the selection's start; opening its context menu does not leave it. The
// maximum length binds the text as it will be once cleaned: "176 lb" pasted into a box of four characters
// gives 176.

// What the two fields share: the key filter, the cleaning of what comes in, the length that counts and
// leaving the field.
class NumericField : public TextField {
    Q_OBJECT

public:
    explicit NumericField(QWidget* parent = nullptr);

protected:
    // True swallows the key (given as its one-character text).
    virtual bool KeyDown(const QString& key) = 0;
    // The field lost the focus: its selection collapses onto its start.
    virtual void LostFocus();
    // Cleans the whole text to digits and the decimal point (RemoveNonNumeric) and corrects the caret,
    // unless the change being made is the field's own cleaned edit.
    void CleanWholeText(const QString& cleaned);

    qsizetype MeasuredLength(const QString& text) const override;
    // Pasted, dropped and typed text cleaned as it comes in (NumericEntry::CleanInsertion).
    Edited AfterInsertion(const QString& text, int from, int to, const QString& inserted,
                          bool typedKey) const override;
    bool event(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class NumericEditFieldB : public NumericField {
    Q_OBJECT

public:
    explicit NumericEditFieldB(QWidget* parent = nullptr);

    // Cleans the text to digits and the decimal point and corrects the caret.
    void ScanText();

protected:
    bool KeyDown(const QString& key) override;
    // The key when it may pass, else an empty text.
    virtual QString AcceptNumericOnly(const QString& key, NumericEditFieldB* field);
    // The digits of s and its decimal point (as a full stop), in order (NumericEntry::RemoveNonNumeric).
    virtual QString RemoveNonNumeric(const QString& s);
};

class NumericEditField : public NumericField {
    Q_OBJECT

public:
    explicit NumericEditField(QWidget* parent = nullptr);

    // The key when it may pass, else an empty text.
    virtual QString AcceptNumericOnly(const QString& key, NumericEditField* field);
    // The digits of s and its decimal point (as a full stop), in order (NumericEntry::RemoveNonNumeric).
    virtual QString RemoveNonNumeric(const QString& s);

protected:
    // Runs after each change the user makes: cleans the text and corrects the caret.
    virtual void TextChange();
    bool KeyDown(const QString& key) override;
};
