#include "controls/TextArea.h"

#include "platform/EditKeys.h"
#include "toolkit/Focus.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <utility>

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {}

bool TextArea::event(QEvent* e) {
    // The program's redo keys that QPlainTextEdit does not know (Ctrl+Y where the desktop binds Redo to
    // Ctrl+Shift+Z alone) are taken here, with the request before them, so that no shortcut of the window
    // takes them, as QPlainTextEdit takes its own. Those it knows are left to it, and so is Ctrl+Z, which is
    // Undo on every desktop.
    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) && !isReadOnly()) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (platform::IsRedoKey(key) && !key->matches(QKeySequence::Redo)) {
            key->accept();
            if (e->type() == QEvent::KeyPress)
                redo();
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

void TextArea::mouseMoveEvent(QMouseEvent* e) {
    // The auto-scroll tick's move acts as one with the left button held: wrong while a drag of the box's own
    // runs, and once the button is up.
    if (std::exchange(tickMove, false) &&
        (moving > 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton))) {
        tickRefused = true;
        return;
    }
    // A move can start a drag, whose event loop runs until the drop inside this call.
    ++moving;
    QPlainTextEdit::mouseMoveEvent(e);
    --moving;
}

void TextArea::timerEvent(QTimerEvent* e) {
    // QPlainTextEdit's timer event makes a move only for its auto-scroll tick, before anything else it
    // does there; a tick while a drag moves over the box, and any other timer, make none.
    const int across = horizontalScrollBar()->value();
    const int down = verticalScrollBar()->value();
    tickMove = true;
    tickRefused = false;
    QPlainTextEdit::timerEvent(e);
    tickMove = false;
    if (!std::exchange(tickRefused, false))
        return;
    // The rest of the refused tick taken back: it scrolled towards the pointer and started the timer again.
    // A drag leaving the box is what stops the timer besides the button's release over the box.
    horizontalScrollBar()->setValue(across);
    verticalScrollBar()->setValue(down);
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
}

void TextArea::dropEvent(QDropEvent* e) {
    if (!isReadOnly() && e->mimeData()->hasText())
        Toolkit::TakeFocusForDrop(this);
    QPlainTextEdit::dropEvent(e);
}
