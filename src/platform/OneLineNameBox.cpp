#include "platform/OneLineNameBox.h"

#include "platform/EditKeys.h"
#include "platform/EditSteps.h"
#include "platform/OneLine.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <functional>

namespace platform {

namespace {

// The rules of one line (OneLineNameBox.h). Qt's own paste would keep the breaks, and rewriting the box
// afterwards with setText would clear its history: the rules take the paste keys, the context menu's
// entries, the middle button and the drop, and insert the text as one line themselves.
//
// While Qt's completion list shows under the box, the keys go to the list, and its QCompleter hands them to
// the box by calling its event() directly, past the filter installed on the box: Qt would paste the breaks
// itself, and Ctrl+Y would do nothing. The same rules therefore also watch the list, installed after the
// completer's own filter so that they see its keys first; the list is made when the rules are installed,
// and a completer or list that replaces it is watched from the box's next key or focus on (the list only
// shows after the box has taken a key or the focus).
class OneLineRules : public QObject {
public:
    explicit OneLineRules(QLineEdit* box) : QObject(box), mBox(box), mText(box->text()) {
        box->installEventFilter(this);
        // A paste while an input method composes text must leave the composition alone.
        WatchComposition(box);
        watchCompletionList();
        // Any other edit that brings a line break in (a program's insertion): its breaks are replaced in
        // place through the box's own edits, a step of its history of their own.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (!mStepping)
                makeEditOneLine();
        });
        // The text before the next edit. (An edit's textEdited comes before its textChanged; the box is
        // read here, as a replacement made inside textEdited has changed it since the signal was sent.)
        connect(box, &QLineEdit::textChanged, this, [this] { mText = mBox->text(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key that the completion list's completer would hand to the box is taken as the box takes it.
        // The completer sends the box everything else (an input method's text, the request before a
        // shortcut) through the box's filter.
        if (watched != mBox)
            return watched == mList && event->type() == QEvent::KeyPress && mBox->completer() &&
                   mBox->completer()->popup() == watched && mBox->completer()->widget() == mBox &&
                   takeKey(static_cast<QKeyEvent*>(event));
        switch (event->type()) {
        case QEvent::FocusIn:
            watchCompletionList();
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            watchCompletionList();
            return takeKey(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: {
            // An input method's text with a line break or a control character is committed as one line.
            const auto* input = static_cast<QInputMethodEvent*>(event);
            if (!NeedsOneLine(input->commitString()))
                return false;
            QInputMethodEvent oneLine(input->preeditString(), input->attributes());
            oneLine.setCommitString(OneLine(input->commitString()), input->replacementStart(),
                                    input->replacementLength());
            QCoreApplication::sendEvent(mBox, &oneLine);
            return true;
        }
        case QEvent::ContextMenu:
            showContextMenu(static_cast<QContextMenuEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the mouse selection where the button was pressed (the press has put
            // the caret there).
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton || mBox->isReadOnly() ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            mBox->deselect();
            paste(QClipboard::Selection);
            return true;
        }
        case QEvent::Drop:
            // A drop that passes through here again is the box's to handle.
            if (mDropping)
                return false;
            drop(static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    // Replaces the line breaks and control characters that the last edit brought in with spaces, in place
    // through the box's own edits (its history keeps them), the caret where it was in the text. The edit's
    // text is what lies between the beginning and the end that the text shares with the text before it;
    // the rest stays as it was, whatever it holds (a name that Qt put in, and the user edits).
    void makeEditOneLine() {
        if (mReplacing)
            return;
        const QString text = mBox->text();
        const qsizetype shorter = std::min(text.size(), mText.size());
        qsizetype start = 0;
        while (start < shorter && text[start] == mText[start])
            ++start;
        qsizetype sharedEnd = 0;
        while (sharedEnd < shorter - start &&
               text[text.size() - 1 - sharedEnd] == mText[mText.size() - 1 - sharedEnd])
            ++sharedEnd;
        const qsizetype end = text.size() - sharedEnd;
        if (!NeedsOneLine(text.mid(start, end - start)))
            return;
        mReplacing = true;
        // The caret moves back by what the edit's text before it loses (CR LF becomes one space).
        const int cursor = mBox->cursorPosition();
        const QString editBeforeCaret = text.mid(start, std::clamp<qsizetype>(cursor, start, end) - start);
        const qsizetype caret = cursor - editBeforeCaret.size() + OneLine(editBeforeCaret).size();
        // From the end, so that the breaks still to be replaced keep their places.
        for (qsizetype i = end - 1; i >= start; --i) {
            if (!IsBreakOrControl(text[i]))
                continue;
            const qsizetype from = std::max(start, i + 1 - BreakEndingAt(text, i)); // CR LF is one break
            mBox->setSelection(static_cast<int>(from), static_cast<int>(i - from + 1));
            mBox->insert(QStringLiteral(" "));
            i = from;
        }
        mBox->setCursorPosition(static_cast<int>(caret));
        mReplacing = false;
    }

    // Watches the list of the box's completer, made now when it has none yet, unless it is watched.
    void watchCompletionList() {
        QCompleter* completer = mBox->completer();
        QObject* list = completer ? completer->popup() : nullptr;
        if (list == mList)
            return;
        mList = list;
        if (list)
            list->installEventFilter(this); // after the completer's own: it runs first
    }

    // The box's keys: a key that carries text with a line break or a control character, and the paste,
    // Undo and Redo keys (and the request before them). True when the key was taken here.
    bool takeKey(QKeyEvent* key) {
        // A key that carries text with a line break or a control character (as a tool that types for the
        // user may send it) is typed as one line. A key whose text is only control characters (Return,
        // Tab, Backspace, Escape, Ctrl+A) is no text the box inserts: those keys are left to it.
        const QString typed = key->text();
        const bool carriesText =
            std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return !IsBreakOrControl(c); });
        if (key->type() == QEvent::KeyPress && !mBox->isReadOnly() && carriesText && NeedsOneLine(typed) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            mBox->insert(OneLine(typed));
            return true;
        }
        const bool paste = key->matches(QKeySequence::Paste);
        const bool undo = !paste && IsUndoKey(key);
        const bool redo = !paste && IsRedoKey(key);
        if (mBox->isReadOnly() || (!paste && !undo && !redo))
            return false;
        if (key->type() == QEvent::ShortcutOverride) {
            // The keys are the box's: no shortcut of the dialog takes them.
            key->accept();
            return true;
        }
        if (paste)
            this->paste(QClipboard::Clipboard);
        else
            step(undo ? &QLineEdit::undo : &QLineEdit::redo);
        return true;
    }

    // A step back or forth in the box's history, which the rule of one line leaves as it was: a break
    // that a step shows again stays until the next edit.
    void step(void (QLineEdit::*undoOrRedo)()) {
        mStepping = true;
        (mBox->*undoOrRedo)();
        mStepping = false;
    }

    void paste(QClipboard::Mode mode) {
        const QString text = QGuiApplication::clipboard()->text(mode);
        // As Qt's own paste: nothing on the clipboard still removes a selection.
        if (text.isEmpty() && !mBox->hasSelectedText())
            return;
        InsertAsOwnStep(mBox, OneLine(text));
    }

    // The box's own menu, its Paste entry pasting as the keys do.
    void showContextMenu(const QContextMenuEvent* event) {
        QMenu* menu = mBox->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The entries are known by the box's slot they are wired to: Qt 6.4 gives them no names, and wires
        // them by the slot's name (later versions by the function).
        const auto rewire = [this](QAction* entry, const char* slot, void (QLineEdit::*function)(),
                                   const std::function<void()>& action) {
            if (QObject::disconnect(entry, SIGNAL(triggered()), mBox, slot) ||
                QObject::disconnect(entry, &QAction::triggered, mBox, function))
                connect(entry, &QAction::triggered, this, action);
        };
        for (QAction* entry : menu->actions()) {
            rewire(entry, SLOT(paste()), &QLineEdit::paste, [this] { paste(QClipboard::Clipboard); });
            rewire(entry, SLOT(undo()), &QLineEdit::undo, [this] { step(&QLineEdit::undo); });
            rewire(entry, SLOT(redo()), &QLineEdit::redo, [this] { step(&QLineEdit::redo); });
        }
        menu->popup(event->globalPos());
    }

    // Qt's own drop, of the text as one line, and a step of its own.
    void drop(QDropEvent* event) {
        const QMimeData* data = event->mimeData();
        const QString text = data ? data->text() : QString();
        SeparateEditStep(mBox);
        if (!NeedsOneLine(text)) {
            mDropping = true;
            QCoreApplication::sendEvent(mBox, event);
            mDropping = false;
        } else {
            QMimeData line;
            line.setText(OneLine(text));
            QDropEvent copy(event->position(), event->possibleActions(), &line, event->buttons(),
                            event->modifiers(), event->type());
            copy.setDropAction(event->dropAction());
            copy.setAccepted(false);
            mDropping = true;
            QCoreApplication::sendEvent(mBox, &copy);
            mDropping = false;
            event->setDropAction(copy.dropAction());
            event->setAccepted(copy.isAccepted());
        }
        SeparateEditStep(mBox);
    }

    QLineEdit* mBox;
    // The box's text before its next edit.
    QString mText;
    // The completion list watched. Known as a QObject only: a list being destroyed (one replaced, with its
    // completer) still sends events, and is no QAbstractItemView by then.
    QPointer<QObject> mList;
    bool mReplacing = false;
    bool mStepping = false;
    bool mDropping = false;
};

} // namespace

void InstallOneLineRules(QLineEdit* box) {
    new OneLineRules(box);
}

} // namespace platform
