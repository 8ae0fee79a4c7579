#include "controls/SegmentField.h"

#include "controls/KeyText.h"
#include "toolkit/Focus.h"

#include <QKeyEvent>
#include <QMouseEvent>

SegmentField::SegmentField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setAttribute(Qt::WA_MacShowFocusRect, true);
    connect(this, &QLineEdit::selectionChanged, this, [this] { Event_SelChange(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { Event_SelChange(); });
}

SegmentField::~SegmentField() {
    // The text field's own teardown must not reach the handlers of a field already half destroyed.
    disconnect(this, nullptr, this, nullptr);
}

int SegmentField::Caret() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void SegmentField::CollapseSelection() {
    if (!hasSelectedText())
        return;
    fixing = true;
    setCursorPosition(selectionStart());
    fixing = false;
}

void SegmentField::Event_GotFocus() {
    HasFocus = true;
    FixSelection();
}

void SegmentField::Event_LostFocus() {
    HasFocus = false;
    CollapseSelection();
    FixSelection();
}

void SegmentField::Event_SelChange() {
    FixSelection();
}

bool SegmentField::event(QEvent* e) {
    // Tab and Backtab never reach keyPressEvent: every key is looked at here.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString key = KeyText::Of(k);
        if (!key.isEmpty()) {
            shiftDown = KeyText::ShiftHeld(k);
            if (Event_KeyDown(key)) {
                e->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(e);
}

void SegmentField::showEvent(QShowEvent* e) {
    QLineEdit::showEvent(e);
    if (!opened) {
        opened = true;
        Event_Open();
    }
}

// A popup (the context menu) opening over the field and closing again neither leaves nor enters it: the
// digits typed into a segment stay pending.
void SegmentField::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (Toolkit::MovesFocus(e))
        Event_GotFocus();
}

void SegmentField::focusOutEvent(QFocusEvent* e) {
    if (Toolkit::MovesFocus(e))
        Event_LostFocus();
    QLineEdit::focusOutEvent(e);
}

void SegmentField::mousePressEvent(QMouseEvent* e) {
    // The text field places the caret; the selection change that follows selects the clicked segment.
    QLineEdit::mousePressEvent(e);
}

void SegmentField::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}

void SegmentField::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}
