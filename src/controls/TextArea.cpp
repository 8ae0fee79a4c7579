#include "controls/TextArea.h"

#include "toolkit/Focus.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {}

void TextArea::mouseMoveEvent(QMouseEvent* e) {
    // A move can start a drag, whose event loop runs until the drop inside this call.
    ++moving;
    QPlainTextEdit::mouseMoveEvent(e);
    --moving;
}

void TextArea::timerEvent(QTimerEvent* e) {
    // The box's one timer is its auto-scroll timer. Its tick is a move with the left button held: wrong
    // while a drag of the box's own runs, and once the button is up, unless a drag moves over the box
    // (then the tick scrolls and moves nothing).
    const bool ownDrag = moving > 0;
    const bool buttonUp = !(QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (!dragOver && (ownDrag || buttonUp)) {
        // A drag leaving the box is what stops the timer besides the button's release over the box; the
        // tick itself would start the timer again after its move.
        QDragLeaveEvent leave;
        QPlainTextEdit::dragLeaveEvent(&leave);
        return;
    }
    QPlainTextEdit::timerEvent(e);
}

void TextArea::dragEnterEvent(QDragEnterEvent* e) {
    dragOver = true;
    QPlainTextEdit::dragEnterEvent(e);
}

void TextArea::dragLeaveEvent(QDragLeaveEvent* e) {
    dragOver = false;
    QPlainTextEdit::dragLeaveEvent(e);
}

void TextArea::dropEvent(QDropEvent* e) {
    dragOver = false;
    if (!isReadOnly() && e->mimeData()->hasText())
        Toolkit::TakeFocusForDrop(this);
    QPlainTextEdit::dropEvent(e);
}
