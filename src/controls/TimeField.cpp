/*
 * Shows a shared Time as text and keeps the selection on one whole two-character segment.
 * Event_KeyDown either moves the selection or changes MyTime, through the Time steppers or
 * TimeEntry::TypeKey. Every change ends in DrawTime, which rebuilds the text from MyTime and
 * selects the segment again. The fixing flag keeps FixSelection from running while the field
 * itself sets the text and cursor. The text is never read back into the time.
 */
#include "controls/TimeField.h"

#include "controls/KeyText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>

// A new field starts at the current time of day.
TimeField::TimeField(QWidget* parent) : SegmentField(parent), MyTime(std::make_shared<::Time>(true)) {
    // Text dropped into the field would show a time the field does not hold.
    setAcceptDrops(false);
    // An edit of the text field's own (such as Ctrl+V in a field that is not Editable, which leaves its
    // keys to the text field) does not change the time, so the text goes back to showing the time the
    // field holds.
    connect(this, &QLineEdit::textEdited, this, [this] { DrawTime(); });
}

TimeField::~TimeField() = default;

std::shared_ptr<::Time> TimeField::Time() const {
    return MyTime;
}

void TimeField::setTime(const std::shared_ptr<const ::Time>& value) {
    if (value) {
        // A fresh Time is filled from the given one, so later changes to value do not reach the
        // field.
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

void TimeField::DrawTime() {
    // The position is taken before setText and restored after it, so the same segment is selected
    // again in the new text.
    const int start = Caret();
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
    // An unfocused field without a selection is not given one.
    if (!HasFocus && !hasSelectedText())
        return;
    fixing = true;
    setSelection(TimeEntry::SegmentStart(Caret(), Shown()), 2);
    fixing = false;
}

void TimeField::SelectLeft() {
    // The text length tells PreviousStart where the last segment starts, and that depends on what
    // is shown.
    setCursorPosition(TimeEntry::PreviousStart(Caret(), static_cast<int>(text().size())));
    FixSelection();
}

void TimeField::SelectRight() {
    setCursorPosition(TimeEntry::NextStart(Caret(), Shown()));
    FixSelection();
}

void TimeField::SelectionUp() {
    switch (TimeEntry::SegmentOf(Caret(), Shown())) {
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
        // Without seconds, positions 5 to 7 count as the marker segment even when no marker is
        // shown. The hour shifts only when the marker is shown or the position is 8 or more.
        if (DisplayingAMPM || Caret() >= 8)
            MyTime->ShiftAMPM();
        break;
    }
    DrawTime();
    Q_EMIT TimeChanged();
}

void TimeField::SelectionDown() {
    switch (TimeEntry::SegmentOf(Caret(), Shown())) {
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
        if (DisplayingAMPM || Caret() >= 8)
            MyTime->ShiftAMPM();
        break;
    }
    DrawTime();
    Q_EMIT TimeChanged();
}

qint64 TimeField::SelectionValue() const {
    switch (TimeEntry::SegmentOf(Caret(), Shown())) {
    case TimeEntry::Segment::Hours:
        return MyTime->Hours();
    case TimeEntry::Segment::Minutes:
        return MyTime->Minutes();
    case TimeEntry::Segment::Seconds:
        return MyTime->Seconds();
    case TimeEntry::Segment::AMPM:
        break;
    }
    const int p = Caret();
    // Uses the same test as the steppers: 1 or 0 for the half of the day, and otherwise 0.
    if (p >= 8 || DisplayingAMPM)
        return MyTime->Hours() > 11 ? 1 : 0;
    return 0;
}

bool TimeField::Event_KeyDown(const QString& key) {
    // Without a selection, or with an empty key, the key is left to the text field.
    if (!hasSelectedText() || key.isEmpty())
        return false;
    const char16_t c = key.front().unicode();
    const int p = Caret();
    if (c == KeyText::Left) {
        SelectLeft();
        return true;
    }
    if (c == KeyText::Right) {
        SelectRight();
        return true;
    }
    // Tab moves on only when at least three characters follow p, that is, not from the last
    // segment. In "12:05 PM", Tab at 6 leaves two characters and goes on to the checks below.
    if (c == KeyText::Tab && text().size() - p >= 3 && !ShiftDown()) {
        SelectRight();
        return true;
    }
    // Shift-Tab moves back from any segment except hours.
    if (c == KeyText::Tab && p >= 2 && ShiftDown()) {
        SelectLeft();
        return true;
    }
    // Moving the selection works in any field; stepping and typing work only in an Editable one.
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
        // The signal follows only a visible change: P typed in the afternoon changes nothing and
        // emits nothing.
        if (text() != before)
            Q_EMIT TimeChanged();
    }
    // In an Editable field every key that reaches this point is consumed, including keys the
    // segment refused.
    return true;
}

// --- events of the text field ---

void TimeField::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    // The menu deletes itself once closed, since popup returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The entries as the text field names them (its own translations included), without their keys.
    const QStringList editing = {QLineEdit::tr("&Undo"), QLineEdit::tr("&Redo"), QLineEdit::tr("Cu&t"),
                                 QLineEdit::tr("&Paste"), QLineEdit::tr("Delete")};
    for (QAction* action : menu->actions()) {
        // Only the text before a tab is compared, which drops the shortcut shown beside each
        // entry.
        if (editing.contains(action->text().section(QLatin1Char('\t'), 0, 0)))
            action->setEnabled(false);
    }
    menu->popup(e->globalPos());
}

void TimeField::Event_Open() {
    setReadOnly(false);
    // With HasFocus cleared, the redraw below selects a segment only if text is already selected.
    HasFocus = false;
    DrawTime();
    Q_EMIT Open();
}
