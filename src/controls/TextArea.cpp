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
    const bool tick = std::exchange(tickMove, false);
    if (tick && (moving > 0 || !leftButtonHeld())) {
        takeBackTick();
        return;
    }
    // A move can start a drag, whose event loop runs until the drop inside this call.
    ++moving;
    QPlainTextEdit::mouseMoveEvent(e);
    --moving;
    // The tick's move started a drag that took the button's release: the tick read the pointer's place from
    // the window system before the program had the event of the move that took it there. The rest of the
    // tick would scroll the box after the drop, where the move's own event would have left it as it was.
    if (tick && !leftButtonHeld())
        takeBackTick();
}

bool TextArea::leftButtonHeld() {
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void TextArea::takeBackTick() {
    tickTakenBack = true;
    keptAcross = horizontalScrollBar()->value();
    keptDown = verticalScrollBar()->value();
}

void TextArea::timerEvent(QTimerEvent* e) {
    // QPlainTextEdit's timer event makes a move only for its auto-scroll tick, before anything else it
    // does there; a tick while a drag moves over the box, and any other timer, make none.
    tickMove = true;
    tickTakenBack = false;
    QPlainTextEdit::timerEvent(e);
    tickMove = false;
    if (!std::exchange(tickTakenBack, false))
        return;
    // The rest of the tick taken back: after its move it scrolled towards the pointer and started the timer
    // again. A drag leaving the box is what stops the timer besides the button's release over the box.
    horizontalScrollBar()->setValue(keptAcross);
    verticalScrollBar()->setValue(keptDown);
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
}

void TextArea::dropEvent(QDropEvent* e) {
    if (!isReadOnly() && e->mimeData()->hasText())
        Toolkit::TakeFocusForDrop(this);
    QPlainTextEdit::dropEvent(e);
}
