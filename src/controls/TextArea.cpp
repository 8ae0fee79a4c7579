#include "controls/TextArea.h"

#include "toolkit/Focus.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>

namespace {
bool LeftButtonUp() {
    return !(QGuiApplication::mouseButtons() & Qt::LeftButton);
}
} // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {}

void TextArea::mouseMoveEvent(QMouseEvent* e) {
    const bool claimsLeft = e->buttons() & Qt::LeftButton;
    if (claimsLeft && LeftButtonUp()) {
        // The auto-scroll timer's move after a drag took the button's release.
        StopAutoScroll();
        e->accept();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(e);
    // A drag this move started has ended with the release, which the box never sees; the move may have
    // started the auto-scroll timer on its way out (it lay outside the box).
    if (claimsLeft && LeftButtonUp())
        StopAutoScroll();
}

void TextArea::StopAutoScroll() {
    // A drag leaving the box is the one event besides the button's release that stops the timer; it
    // changes nothing else (the box has no drag of its own over it).
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
}

void TextArea::dropEvent(QDropEvent* e) {
    if (!isReadOnly() && e->mimeData()->hasText())
        Toolkit::TakeFocusForDrop(this);
    QPlainTextEdit::dropEvent(e);
}
