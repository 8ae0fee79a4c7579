#include "controls/TimeField.h"

#include "controls/KeyText.h"

#include <QKeyEvent>
#include <QMouseEvent>

TimeField::TimeField(QWidget* parent) : QLineEdit(parent), MyTime(std::make_shared<::Time>(true)) {
    setReadOnly(true);
    setAttribute(Qt::WA_MacShowFocusRect, true);
    // Text dropped into the field would show a time the field does not hold.
    setAcceptDrops(false);
    // Every caret move, the program's own included, selects the segment that holds the caret.
    connect(this, &QLineEdit::selectionChanged, this, [this] { Event_SelChange(); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { Event_SelChange(); });
    // An edit of the text field's own (such as a paste from the context menu) does not change the
    // time, so the text goes back to showing the time the field holds.
    connect(this, &QLineEdit::textEdited, this, [this] { DrawTime(); });
}

TimeField::~TimeField() = default;

std::shared_ptr<::Time> TimeField::Time() const {
    return MyTime;
}

void TimeField::setTime(const std::shared_ptr<const ::Time>& value) {
    if (value) {
        MyTime = std::make_shared<::Time>(false);
        MyTime->setTotalSeconds(value->TotalSeconds());
    } else {
        MyTime = std::make_shared<::Time>(true);
    }
    DrawTime();
}

void TimeField::setDisplaySeconds(bool value) {
    if (value == DisplayingSeconds)
        return;
    DisplayingSeconds = value;
    DrawTime();
}

void TimeField::setDisplayAMPM(bool value) {
    if (value == DisplayingAMPM)
        return;
    DisplayingAMPM = value;
    DrawTime();
}

TimeEntry::Display TimeField::Shown() const {
    return {DisplayingSeconds, DisplayingAMPM};
}

int TimeField::Start() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TimeField::DrawTime() {
    const int start = Start();
    fixing = true;
    setText(TimeEntry::Text(*MyTime, Shown()));
    setCursorPosition(start);
    fixing = false;
    FixSelection();
    repaint();
}

void TimeField::FixSelection() {
    if (fixing)
        return;
    if (!HasFocus && !hasSelectedText())
        return;
    fixing = true;
    setSelection(TimeEntry::SegmentStart(Start(), Shown()), 2);
    fixing = false;
}

void TimeField::SelectLeft() {
    setCursorPosition(TimeEntry::PreviousStart(Start(), static_cast<int>(text().size())));
    FixSelection();
}

void TimeField::SelectRight() {
    setCursorPosition(TimeEntry::NextStart(Start(), Shown()));
    FixSelection();
}

void TimeField::SelectionUp() {
    switch (TimeEntry::SegmentOf(Start(), Shown())) {
    case TimeEntry::Segment::Hours:
        MyTime->setHours(MyTime->Hours() + 1);
        break;
    case TimeEntry::Segment::Minutes:
        MyTime->MinuteUp();
        break;
    case TimeEntry::Segment::Seconds:
        MyTime->SecondUp();
        break;
    case TimeEntry::Segment::AMPM:
        if (DisplayingAMPM || Start() >= 8)
            MyTime->ShiftAMPM();
        break;
    }
    DrawTime();
    Q_EMIT TimeChanged();
}

void TimeField::SelectionDown() {
    switch (TimeEntry::SegmentOf(Start(), Shown())) {
    case TimeEntry::Segment::Hours:
        MyTime->setHours(MyTime->Hours() - 1);
        break;
    case TimeEntry::Segment::Minutes:
        MyTime->MinuteDown();
        break;
    case TimeEntry::Segment::Seconds:
        MyTime->SecondDown();
        break;
    case TimeEntry::Segment::AMPM:
        if (DisplayingAMPM || Start() >= 8)
            MyTime->ShiftAMPM();
        break;
    }
    DrawTime();
    Q_EMIT TimeChanged();
}

qint64 TimeField::SelectionValue() const {
    switch (TimeEntry::SegmentOf(Start(), Shown())) {
    case TimeEntry::Segment::Hours:
        return MyTime->Hours();
    case TimeEntry::Segment::Minutes:
        return MyTime->Minutes();
    case TimeEntry::Segment::Seconds:
        return MyTime->Seconds();
    case TimeEntry::Segment::AMPM:
        break;
    }
    const int p = Start();
    if (p >= 8 || DisplayingAMPM)
        return MyTime->Hours() > 11 ? 1 : 0;
    return 0;
}

bool TimeField::Event_KeyDown(const QString& key) {
    if (!hasSelectedText() || key.isEmpty())
        return false;
    const char16_t c = key.front().unicode();
    const int p = Start();
    if (c == KeyText::Left) {
        SelectLeft();
        return true;
    }
    if (c == KeyText::Right) {
        SelectRight();
        return true;
    }
    if (c == KeyText::Tab && text().size() - p >= 3 && !shiftDown) {
        SelectRight();
        return true;
    }
    if (c == KeyText::Tab && p >= 2 && shiftDown) {
        SelectLeft();
        return true;
    }
    if (!Editable)
        return false;
    if (c == KeyText::Up) {
        SelectionUp();
        return true;
    }
    if (c == KeyText::Down) {
        SelectionDown();
        return true;
    }
    const QString before = text();
    if (TimeEntry::TypeKey(*MyTime, TimeEntry::SegmentOf(p, Shown()), key)) {
        DrawTime();
        if (text() != before)
            Q_EMIT TimeChanged();
    }
    return true;
}

// --- events of the text field ---

void TimeField::Event_Open() {
    setReadOnly(false);
    HasFocus = false;
    DrawTime();
    Q_EMIT Open();
}

void TimeField::Event_GotFocus() {
    HasFocus = true;
    FixSelection();
}

void TimeField::Event_LostFocus() {
    HasFocus = false;
    if (hasSelectedText()) {
        fixing = true;
        setCursorPosition(selectionStart());
        fixing = false;
    }
    FixSelection();
}

void TimeField::Event_SelChange() {
    FixSelection();
}

bool TimeField::event(QEvent* e) {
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

void TimeField::showEvent(QShowEvent* e) {
    QLineEdit::showEvent(e);
    if (!opened) {
        opened = true;
        Event_Open();
    }
}

void TimeField::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    Event_GotFocus();
}

void TimeField::focusOutEvent(QFocusEvent* e) {
    Event_LostFocus();
    QLineEdit::focusOutEvent(e);
}

void TimeField::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
}

void TimeField::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}

void TimeField::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}
