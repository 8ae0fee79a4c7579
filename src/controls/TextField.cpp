#include "controls/TextField.h"

#include "platform/EditKeys.h"
#include "platform/EditSteps.h"
#include "platform/OneLine.h"
#include "toolkit/Focus.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>
#include <QValidator>

// Refuses an edit of the user's that makes the text longer than the field's maximum length and longer
// than it was, as the field measures them; QLineEdit then undoes the edit whole. The user's edits all happen
// while the field handles an event (keys, mouse, drops, input methods) or runs an action of its context
// menu. The program's own text is always accepted: a text refused here would be kept anyway, but would leave
// QLineEdit believing its text invalid, and it then lets the next edit through unchecked. So is a text the
// field writes itself once it has checked it, or one that Undo brings back.
class TypedLengthValidator : public QValidator {
public:
    explicit TypedLengthValidator(TextField* field) : QValidator(field), owner(field) {}

    State validate(QString& input, int&) const override {
        if (owner->programWriting || owner->accepting || owner->eventDepth == 0)
            return Acceptable;
        return owner->Fits(input, owner->lastText) ? Acceptable : Invalid;
    }

private:
    TextField* owner;
};

namespace {
enum class KeyCommand { None, Undo, Redo, Paste };

// The program's keys for Undo and Redo (platform/EditKeys.h), and the platform's own paste keys (Shift+Insert
// pastes too).
KeyCommand CommandOf(QKeyEvent* k) {
    if (platform::IsUndoKey(k))
        return KeyCommand::Undo;
    if (platform::IsRedoKey(k))
        return KeyCommand::Redo;
    if (k->matches(QKeySequence::Paste))
        return KeyCommand::Paste;
    return KeyCommand::None;
}

// A menu entry's text with its key, as the desktop shows keys in context menus.
QString EntryText(const char* text, QKeySequence::StandardKey key) {
    QString entry = QString::fromLatin1(text);
    if (QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
        const QKeySequence sequence(key);
        if (!sequence.isEmpty())
            entry += QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText);
    }
    return entry;
}
} // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    // The field's text, not the signal's argument: a change made from a handler of textEdited (the
    // numeric field's cleaning) is announced before the edit that caused it, whose textChanged then
    // still carries the text as it was before the handler ran.
    connect(this, &QLineEdit::textChanged, this, [this] {
        lastText = text();
        // A text the program writes outside the user's edits starts a new history, as the line edit's
        // own does.
        if (eventDepth == 0 && !accepting) {
            history.clear();
            historyIndex = 0;
        }
    });
    setValidator(new TypedLengthValidator(this));
    // A paste while an input method composes text must leave the composition alone.
    platform::WatchComposition(this);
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

TextField::Edited TextField::AfterInsertion(const QString& text, int from, int to, const QString& inserted,
                                            bool) const {
    const QString line = platform::OneLine(inserted);
    return {text.left(from) + line + text.mid(to), static_cast<int>(from + line.size())};
}

TextField::State TextField::Current() const {
    State state{text(), -1, 0, cursorPosition()};
    if (hasSelectedText()) {
        state.selectionStart = selectionStart();
        state.selectionLength = selectionLength();
    }
    return state;
}

bool TextField::Fits(const QString& text, const QString& before) const {
    const qsizetype length = MeasuredLength(text);
    return length <= typedMaxLength || length <= MeasuredLength(before);
}

template <typename Edit> void TextField::AsUser(Edit&& edit) {
    // Only a field with a history of its own needs the state before: every event of every field passes
    // here, paint events included.
    const bool outermost = eventDepth == 0;
    const State before = outermost && CleansInsertions ? Current() : State{};
    ++eventDepth;
    edit();
    --eventDepth;
    if (!outermost || !CleansInsertions || text() == before.text)
        return;
    history.resize(historyIndex);
    history.append(Step{before, Current()});
    historyIndex = history.size();
}

void TextField::Apply(const QString& newText, int caret, bool ownStep) {
    const QString current = text();
    if (current != newText) {
        // Only the characters that differ are replaced, so that the line edit's own history (which a
        // field without one of its own undoes with) holds the edit as it was made. A replaced selection
        // starts a step of its own there, an insertion at the caret does not: it would join the typing
        // before it.
        qsizetype prefix = 0;
        while (prefix < current.size() && prefix < newText.size() && current[prefix] == newText[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < current.size() - prefix && suffix < newText.size() - prefix &&
               current[current.size() - 1 - suffix] == newText[newText.size() - 1 - suffix])
            ++suffix;
        const auto replaced = static_cast<int>(current.size() - prefix - suffix);
        if (replaced > 0)
            setSelection(static_cast<int>(prefix), replaced);
        else
            setCursorPosition(static_cast<int>(prefix));
        const QString inserted = newText.mid(prefix, newText.size() - prefix - suffix);
        if (ownStep)
            platform::InsertAsOwnStep(this, inserted);
        else
            insert(inserted);
    }
    setCursorPosition(caret);
}

void TextField::InsertAsUser(const QString& inserted, bool typedKey) {
    if (isReadOnly())
        return;
    const QString current = text();
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int to = hasSelectedText() ? selectionEnd() : from;
    const Edited result = AfterInsertion(current, from, to, inserted, typedKey);
    if (result.text == current) {
        if (from != to)
            setCursorPosition(result.caret);
        return;
    }
    if (!Fits(result.text, current))
        return;
    accepting = true;
    // A paste is one step of the line edit's history, as its own paste is; typed text joins the typing.
    Apply(result.text, result.caret, !CleansInsertions && !typedKey);
    accepting = false;
}

void TextField::PasteAsUser(QClipboard::Mode mode) {
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (!clip.isEmpty() || hasSelectedText())
        InsertAsUser(clip, false);
}

bool TextField::CanUndo() const {
    return CleansInsertions ? historyIndex > 0 : isUndoAvailable();
}

bool TextField::CanRedo() const {
    return CleansInsertions ? historyIndex < history.size() : isRedoAvailable();
}

void TextField::Undo() {
    StepThroughHistory(false);
}

void TextField::Redo() {
    StepThroughHistory(true);
}

void TextField::StepThroughHistory(bool forward) {
    if (isReadOnly())
        return;
    if (!CleansInsertions) {
        // Run outside the field's event handling (the keys are taken before it, the menu runs after it),
        // so the length guard lets the text back in whatever its length.
        if (forward)
            redo();
        else
            undo();
        return;
    }
    if (forward ? historyIndex >= history.size() : historyIndex == 0)
        return;
    Restore(forward ? history[historyIndex++].after : history[--historyIndex].before);
}

void TextField::Restore(const State& state) {
    accepting = true;
    Apply(state.text, state.caret, false);
    if (state.selectionLength > 0) {
        // The selection as it was, its caret at the end it stood at.
        if (state.caret == state.selectionStart)
            setSelection(state.selectionStart + state.selectionLength, -state.selectionLength);
        else
            setSelection(state.selectionStart, state.selectionLength);
    }
    accepting = false;
}

bool TextField::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        const KeyCommand command = CommandOf(static_cast<QKeyEvent*>(e));
        // A read-only field edits nothing: its keys are left to the window, as the line edit leaves them.
        const bool own = !isReadOnly() && command != KeyCommand::None;
        if (own) {
            // The field's keys: no shortcut of the window takes them.
            e->accept();
            if (e->type() == QEvent::KeyPress) {
                if (command == KeyCommand::Undo)
                    Undo();
                else if (command == KeyCommand::Redo)
                    Redo();
                else
                    AsUser([this] { PasteAsUser(); });
            }
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && !CleansInsertions && !isReadOnly()) {
        // A key whose text holds a line break (a text typed by a tool, several characters in one event)
        // goes in as one line; the line edit would insert it as it stands. A break alone (Return) is no
        // text the line edit inserts, and is left to it.
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString typed = k->text();
        if (!typed.isEmpty() && typed.front().isPrint() && platform::NeedsOneLine(typed) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            InsertTypedKey(typed);
            e->accept();
            return true;
        }
    }
    bool handled = false;
    AsUser([&] { handled = QLineEdit::event(e); });
    return handled;
}

void TextField::inputMethodEvent(QInputMethodEvent* e) {
    // An input method's commit enters as one line, as typed and pasted text do. A field that cleans what
    // it is given cleans the commit its own way.
    if (CleansInsertions || !platform::NeedsOneLine(e->commitString())) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent oneLine(e->preeditString(), e->attributes());
    oneLine.setCommitString(platform::OneLine(e->commitString()), e->replacementStart(),
                            e->replacementLength());
    QLineEdit::inputMethodEvent(&oneLine);
    e->setAccepted(oneLine.isAccepted());
}

void TextField::InsertTypedKey(const QString& key) {
    AsUser([&] { InsertAsUser(key, true); });
}

// The line edit's own menu, with the same entries; its actions run as the user's edits of this field.
void TextField::contextMenuEvent(QContextMenuEvent* e) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText() && echoMode() == QLineEdit::Normal;
    const auto add = [&](QString text, bool enabled, auto run) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    if (editable) {
        add(EntryText("&Undo", QKeySequence::Undo), CanUndo(), [this] { Undo(); });
        add(EntryText("&Redo", QKeySequence::Redo), CanRedo(), [this] { Redo(); });
        menu->addSeparator();
        add(EntryText("Cu&t", QKeySequence::Cut), selected, [this] { AsUser([this] { cut(); }); });
    }
    add(EntryText("&Copy", QKeySequence::Copy), selected, [this] { copy(); });
    if (editable) {
        const bool clipboardText = !QGuiApplication::clipboard()->text().isEmpty();
        add(EntryText("&Paste", QKeySequence::Paste), clipboardText,
            [this] { AsUser([this] { PasteAsUser(); }); });
        add(QStringLiteral("Delete"), !text().isEmpty() && hasSelectedText(),
            [this] { AsUser([this] { del(); }); });
    }
    menu->addSeparator();
    add(EntryText("Select All", QKeySequence::SelectAll), !text().isEmpty() && selectedText() != text(),
        [this] { selectAll(); });
    menu->popup(e->globalPos());
}

TextField::DropResult TextField::JudgeDrop(const QDropEvent* e) {
    const QString dropped = e->mimeData()->text();
    if (isReadOnly() || dropped.isEmpty())
        return {};
    const QString current = text();
    const int at = cursorPositionAt(e->position().toPoint());
    DropResult result{DropKind::Refused, AfterInsertion(current, at, at, dropped, false)};
    if (result.edited.text == current || !Fits(result.edited.text, current))
        return result;
    // Line breaks become spaces in any field: that keeps every word, and the drag may move them.
    const bool whole = result.edited.text == current.left(at) + platform::OneLine(dropped) + current.mid(at);
    if (whole)
        result.kind = DropKind::Whole;
    else if (e->possibleActions() & Qt::CopyAction)
        result.kind = DropKind::Part;
    // A drag that can only move has its source delete all it dragged: taken in part, words would be lost.
    return result;
}

void TextField::Answer(QDropEvent* e, DropKind kind) {
    QDragLeaveEvent leave;
    switch (kind) {
    case DropKind::Refused:
        // No drop caret, and the caret stays where it was.
        e->ignore();
        QLineEdit::dragLeaveEvent(&leave);
        break;
    case DropKind::Whole:
        e->acceptProposedAction();
        break;
    case DropKind::Part:
        e->setDropAction(Qt::CopyAction);
        e->accept();
        break;
    }
}

void TextField::dragEnterEvent(QDragEnterEvent* e) {
    // A refused enter still gets the moves that follow, each answered again.
    dragMoveEvent(e);
}

void TextField::dragMoveEvent(QDragMoveEvent* e) {
    if (e->source() == this) {
        QLineEdit::dragMoveEvent(e);
        return;
    }
    const DropKind kind = JudgeDrop(e).kind;
    // The line edit shows the drop caret where the text would go.
    if (kind != DropKind::Refused)
        QLineEdit::dragMoveEvent(e);
    Answer(e, kind);
}

void TextField::dropEvent(QDropEvent* e) {
    // Text moved inside the field itself is the line edit's affair.
    if (e->source() == this) {
        QLineEdit::dropEvent(e);
        return;
    }
    // Refused: a drag that moves text then leaves its source as it was.
    if (JudgeDrop(e).kind == DropKind::Refused) {
        Answer(e, DropKind::Refused);
        return;
    }
    // The focus first, so that the window follows this field's edit; its handlers may have changed the
    // field, so the drop is judged again.
    Toolkit::TakeFocusForDrop(this);
    const DropResult result = JudgeDrop(e);
    Answer(e, result.kind);
    if (result.kind == DropKind::Refused)
        return;
    accepting = true;
    Apply(result.edited.text, result.edited.caret, !CleansInsertions);
    accepting = false;
}

void TextField::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the mouse selection where the press put the caret.
    if (e->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteAsUser(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}
