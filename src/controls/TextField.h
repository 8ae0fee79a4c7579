#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QList>

class QValidator;

// A single-line text field whose maximum length binds only what the user types, pastes or drops.
// QLineEdit::setMaxLength also cuts text that the program writes; this field keeps such text whole, so
// a stored value longer than the box is never cut short on its way through a form.
//
// Every way the user edits is one of the field's own: keys, the mouse (the middle button's paste, a
// drop) and its context menu, whose actions run as the user's edits although the menu runs them after
// the field's event handling has returned. The field holds one line: a line break in text the user
// enters (typed by a tool, pasted, dropped, an input method's commit) becomes a space, and the maximum
// length counts the text after that. Text the program sets is kept as it is. A paste or a drop is one step
// of Undo of its own, apart from the typing before and after it, as the line edit's own paste is.
//
// A drag of text from another widget or program is judged while it moves over the field, by the rule the
// drop follows, so that the pointer shows the answer and the drag's source learns it: a drop the field
// would not take (it would pass the maximum length, or keep nothing of the dropped text) is refused; one
// the field keeps only in part (a field that cleans what it is given) is taken as a copy; one it keeps as
// it stands may move, as in any other box. The source deletes the dragged text only for a move. A drop
// the field takes is the user's edit of it: the field takes the focus with it (Toolkit::TakeFocusForDrop).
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

    // Undo and Redo as the user gives them (Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z; the context menu). The
    // text they bring back is taken as it was, whatever the maximum length, and raises the same signals
    // as the user's edits do (textEdited, then textChanged), so that the window follows it.
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

protected:
    // The length of `text` that counts against the maximum: all of it here. A field that cleans what
    // the user enters counts what its cleaning will keep.
    virtual qsizetype MeasuredLength(const QString& text) const { return text.size(); }

    // What the user's edit leaves in the field: `inserted` (typed when `typedKey`, else pasted or dropped)
    // in place of the characters from `from` to `to` of the field's `text`, and the caret after it. Here
    // the inserted text as one line (platform::OneLine); a field that cleans what the user enters returns its
    // cleaned text.
    struct Edited {
        QString text;
        int caret = 0;
    };
    virtual Edited AfterInsertion(const QString& text, int from, int to, const QString& inserted,
                                  bool typedKey) const;
    // Pastes, drops and the middle button's paste go through AfterInsertion in every field. True for a
    // field whose cleaning changes more than line breaks: its typed keys go through InsertAsUser too, its
    // input method's commits are its own to clean, and it keeps its own history of values for Undo and
    // Redo, one typed key or one paste a step (rewriting its text after each edit would make the line edit
    // forget its own).
    bool CleansInsertions = false;

    // Puts `inserted` in place of the selection (or at the caret) as the user's edit, through
    // AfterInsertion; refused whole when the result would be too long.
    void InsertAsUser(const QString& inserted, bool typedKey);
    // Pastes the clipboard's text (or the mouse selection's) as the user's edit.
    void PasteAsUser(QClipboard::Mode mode = QClipboard::Clipboard);
    // A key the field's own key handling lets through, inserted as the user's edit of its own.
    void InsertTypedKey(const QString& key);

    // True while the field writes a text that its own cleaning produced (an insertion through
    // AfterInsertion) or that its history brings back: that text is clean already.
    bool WritingOwnEdit() const { return accepting; }

    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    friend class TypedLengthValidator;

    // A field's text with its selection and caret.
    struct State {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
        int caret = 0;
    };
    struct Step {
        State before;
        State after;
    };

    // How the field would take text dropped at a point: refused, taken whole (the drag may move it) or
    // taken in part (as a copy); with the text the field would then hold.
    enum class DropKind { Refused, Whole, Part };
    struct DropResult {
        DropKind kind = DropKind::Refused;
        Edited edited;
    };
    DropResult JudgeDrop(const QDropEvent* e);
    // Gives a drag moving over the field, or its drop, the answer for that kind: refused (the caret that
    // shows where a drop would go is taken away), the proposed action, or a copy.
    void Answer(QDropEvent* e, DropKind kind);

    State Current() const;
    // Undo (backwards) or Redo (forward): the line edit's own for a field without a history of its own.
    void StepThroughHistory(bool forward);
    // Brings back a state as the user's edit: the text through the line edit's own insertion, so that
    // the signals of a user's edit follow.
    void Restore(const State& state);
    // Writes `text` in place of the field's text as the user's edit, changing only the characters that
    // differ, and puts the caret at `caret`. With `ownStep` the change is one step of its own in the line
    // edit's Undo history (a paste, a drop), apart from the typing before and after it.
    void Apply(const QString& text, int caret, bool ownStep);
    // Runs one of the user's edits (an event, a menu action): the length guard applies, and a field with
    // its own history records the change as one step.
    template <typename Edit> void AsUser(Edit&& edit);
    // Whether the user's edit may leave `text` where the field held `before`: it is no longer than the
    // maximum, or no longer than `before`, as MeasuredLength measures them.
    bool Fits(const QString& text, const QString& before) const;

    int typedMaxLength = 32767;
    bool programWriting = false; // setText() is at work
    bool accepting = false;      // the field writes a text already checked and cleaned, or one it brings back
    int eventDepth = 0;          // the field is handling an event or a menu action: edits now are the user's
    QString lastText;            // the text before the edit being validated
    QList<Step> history;         // CleansInsertions only: the user's steps, oldest first
    qsizetype historyIndex = 0;  // steps before this one are done; from it on, undone
};
