#include "controls/NumericEditField.h"

#include "controls/KeyText.h"
#include "controls/NumericEntry.h"
#include "toolkit/Focus.h"

#include <QKeyEvent>

namespace {
// The key as the numeric fields see it; the Delete key is an editing key like Backspace and is left to
// the text field.
bool FilteredKey(QEvent* e, QString& key) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Delete)
        return false;
    key = KeyText::Of(k);
    return !key.isEmpty();
}

// A key that passed the key filter and types a character into the field (a digit or a separator), as
// opposed to an editing key the text field handles itself.
bool TypesCharacter(QEvent* e, const QString& key) {
    const auto mods = static_cast<QKeyEvent*>(e)->modifiers();
    return key.front().unicode() >= 32 &&
           !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

// --- NumericField ---

NumericField::NumericField(QWidget* parent) : TextField(parent) {
    CleansInsertions = true;
}

void NumericField::LostFocus() {
    // A selection collapses onto its start; the caret does not move otherwise.
    if (hasSelectedText())
        setCursorPosition(selectionStart());
}

void NumericField::CleanWholeText(const QString& cleaned) {
    // The field's own edit is clean as it is written, and its caret is placed after it.
    if (WritingOwnEdit())
        return;
    // The text is written back even when nothing changed.
    const QString current = text();
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const int p = NumericEntry::CaretAfterClean(current, caret);
    setText(cleaned);
    setCursorPosition(p);
}

qsizetype NumericField::MeasuredLength(const QString& text) const {
    return NumericEntry::RemoveNonNumeric(text).size();
}

TextField::Edited NumericField::AfterInsertion(const QString& text, int from, int to, const QString& inserted,
                                               bool typedKey) const {
    const NumericEntry::Edited edited = NumericEntry::CleanInsertion(text, from, to, inserted, typedKey);
    return {edited.text, edited.caret};
}

bool NumericField::event(QEvent* e) {
    QString key;
    if (FilteredKey(e, key)) {
        if (!KeyDown(key)) {
            // A typed digit or point goes in as the field's own edit; editing keys to the text field.
            if (!TypesCharacter(e, key))
                return TextField::event(e);
            InsertTypedKey(key);
        }
        e->accept();
        return true;
    }
    return TextField::event(e);
}

void NumericField::focusOutEvent(QFocusEvent* e) {
    // Opening the context menu is not leaving the field: its actions act on the selection.
    if (Toolkit::MovesFocus(e))
        LostFocus();
    TextField::focusOutEvent(e);
}

// --- NumericEditFieldB ---

NumericEditFieldB::NumericEditFieldB(QWidget* parent) : NumericField(parent) {}

void NumericEditFieldB::ScanText() {
    CleanWholeText(RemoveNonNumeric(text()));
}

bool NumericEditFieldB::KeyDown(const QString& key) {
    return AcceptNumericOnly(key, this).isEmpty();
}

QString NumericEditFieldB::AcceptNumericOnly(const QString& key, NumericEditFieldB* field) {
    return NumericEntry::AcceptsKey(key, field->text(), field->selectedText()) ? key : QString();
}

QString NumericEditFieldB::RemoveNonNumeric(const QString& s) {
    return NumericEntry::RemoveNonNumeric(s);
}

// --- NumericEditField ---

NumericEditField::NumericEditField(QWidget* parent) : NumericField(parent) {
    // textEdited is emitted for the user's changes only, never for setText().
    connect(this, &QLineEdit::textEdited, this, [this] { TextChange(); });
}

QString NumericEditField::AcceptNumericOnly(const QString& key, NumericEditField* field) {
    return NumericEntry::AcceptsKey(key, field->text(), field->selectedText()) ? key : QString();
}

QString NumericEditField::RemoveNonNumeric(const QString& s) {
    return NumericEntry::RemoveNonNumeric(s);
}

void NumericEditField::TextChange() {
    CleanWholeText(RemoveNonNumeric(text()));
}

bool NumericEditField::KeyDown(const QString& key) {
    return AcceptNumericOnly(key, this).isEmpty();
}
