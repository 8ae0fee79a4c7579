#include "controls/DateField.h"

#include "controls/DateCalc.h"
#include "controls/KeyText.h"
#include "records/vbSupportLib.h"

#include <QMouseEvent>

namespace {
// The value of a text of decimal digits; 0 for any other text (such as a month name).
qint64 SegmentNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 9)
        return 0;
    qint64 v = 0;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return 0;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// The value of a one-character key "0" to "9", or -1 for any other key.
int DigitOf(const QString& key) {
    if (key.size() != 1 || key.front().unicode() < u'0' || key.front().unicode() > u'9')
        return -1;
    return key.front().unicode() - u'0';
}

enum Segment { MonthSegment = 0, DaySegment = 1, YearSegment = 2, BeyondYear = 3 };
} // namespace

DateField::DateField(QWidget* parent) : SegmentField(parent), MyDate(vbSupportLib::Now()) {}

DateField::~DateField() = default;

QDateTime& DateField::Date() {
    return MyDate;
}

const QDateTime& DateField::Date() const {
    return MyDate;
}

void DateField::setDate(const std::optional<QDateTime>& value) {
    if (value && value->isValid())
        MyDate = QDateTime(value->date(), value->time());
    else
        MyDate = vbSupportLib::Now();
    DrawDate();
}

void DateField::setDisplayDayName(bool value) {
    if (value == DisplayingDayName)
        return;
    DisplayingDayName = value;
    DrawDate();
}

void DateField::setDisplayMonthName(bool value) {
    if (value == DisplayingMonthName)
        return;
    DisplayingMonthName = value;
    DrawDate();
}

QString DateField::Month2STR(qint64 month) {
    return DateCalc::Month2STR(month);
}

QString DateField::Day2STR(qint64 dayOfWeek) {
    return DateCalc::Day2STR(dayOfWeek);
}

qint64 DateField::DaysOfMonth(qint64 month, qint64 year) {
    return DateCalc::DaysOfMonth(month, year);
}

int DateField::SegmentAt(int position) const {
    if (position <= Parts[0])
        return MonthSegment;
    if (position <= Parts[1])
        return DaySegment;
    if (position <= Parts[2])
        return YearSegment;
    return BeyondYear;
}

void DateField::DrawDate() {
    const int caret = Caret();
    const QDate d = MyDate.date();
    QString text = DisplayingMonthName ? Month2STR(d.month()) : DateCalc::Complete(d.month());
    text += QLatin1Char('/');
    Parts[0] = static_cast<int>(text.size()) - 1;
    text += DateCalc::Complete(d.day()) + QLatin1Char('/');
    Parts[1] = static_cast<int>(text.size()) - 1;
    text += QString::number(d.year());
    Parts[2] = static_cast<int>(text.size());
    if (DisplayingDayName)
        text += QStringLiteral(" (") + Day2STR(DateCalc::DayOfWeek(d)) + QLatin1Char(')');

    fixing = true;
    setText(text);
    setCursorPosition(caret);
    fixing = false;
    FixSelection();
    update();
}

void DateField::FixSelection() {
    if (fixing)
        return;
    if (!HasFocus && !hasSelectedText())
        return;
    const int p = Caret();
    fixing = true;
    if (p <= Parts[0])
        setSelection(0, Parts[0]);
    else if (p <= Parts[1])
        setSelection(Parts[0] + 1, Parts[1] - Parts[0] - 1);
    else
        setSelection(Parts[1] + 1, Parts[2] - Parts[1] - 1);
    fixing = false;
}

void DateField::ReplaceSelection(const QString& replacement) {
    const int start = Caret();
    const int length = static_cast<int>(selectedText().size());
    const QString current = text();
    fixing = true;
    setText(current.left(start) + replacement + current.mid(start + length));
    setCursorPosition(start + static_cast<int>(replacement.size()));
    fixing = false;
    FixSelection();
}

// --- keyboard entry ---

bool DateField::Event_KeyDown(const QString& key) {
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
    if (c == KeyText::Tab) {
        if (p <= Parts[1] && !ShiftDown()) {
            SelectRight();
            return true;
        }
        if (p > Parts[0] && ShiftDown()) {
            SelectLeft();
            return true;
        }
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

    const int digit = DigitOf(key);
    const int segment = SegmentAt(p);
    if (segment == MonthSegment || segment == DaySegment) {
        if (digit < 0)
            return false;
        // A month starts a two-digit entry with 0 or 1, a day with 0 to 3; any other first digit is
        // complete by itself and waits in the text until the segment is left.
        const int lastFirstDigit = segment == MonthSegment ? 1 : 3;
        if (inputNum.size() == 1) {
            inputNum += key;
            ReplaceSelection(inputNum);
            if (segment == MonthSegment)
                FixMonth();
            else
                FixDay();
        } else {
            if (digit <= lastFirstDigit)
                inputNum = key;
            ReplaceSelection(QLatin1Char('0') + key);
            pendingSegment = segment;
        }
        return true;
    }
    if (segment == YearSegment) {
        if (digit < 0)
            return false;
        const QString shown = selectedText();
        switch (inputNum.size()) {
        case 1:
            // Years typed digit by digit start with 19 or 2.
            if (inputNum == QLatin1String("1") && digit != 9)
                return false;
            inputNum += key;
            ReplaceSelection(inputNum + shown.mid(2));
            pendingSegment = segment;
            break;
        case 2:
            inputNum += key;
            ReplaceSelection(inputNum + shown.mid(3));
            pendingSegment = segment;
            break;
        case 3:
            inputNum += key;
            ReplaceSelection(inputNum);
            FixYear();
            break;
        default:
            if (digit == 1 || digit == 2) {
                inputNum = key;
                ReplaceSelection(inputNum + shown.mid(1));
                pendingSegment = segment;
            } else {
                // Any other first digit replaces the last digit of the shown year.
                ReplaceSelection(shown.left(3) + key);
                FixYear();
            }
            break;
        }
        return true;
    }
    return true; // beyond the year: nothing to type into
}

void DateField::SelectLeft() {
    switch (SegmentAt(Caret())) {
    case MonthSegment:
        FixMonth();
        setCursorPosition(Parts[2]);
        break;
    case DaySegment:
        FixDay();
        setCursorPosition(0);
        break;
    case YearSegment:
        FixYear();
        setCursorPosition(Parts[1]);
        break;
    default:
        return;
    }
    FixSelection();
}

void DateField::SelectRight() {
    switch (SegmentAt(Caret())) {
    case MonthSegment:
        FixMonth();
        setCursorPosition(Parts[1]);
        break;
    case DaySegment:
        FixDay();
        setCursorPosition(Parts[2]);
        break;
    case YearSegment:
        FixYear();
        setCursorPosition(0);
        break;
    default:
        return;
    }
    FixSelection();
}

void DateField::SelectionUp() {
    Step(1);
}

void DateField::SelectionDown() {
    Step(-1);
}

void DateField::Step(qint64 delta) {
    const QDate d = MyDate.date();
    switch (SegmentAt(Caret())) {
    case MonthSegment:
        MyDate = DateCalc::WithMonth(MyDate, d.month() + delta);
        break;
    case DaySegment:
        MyDate = DateCalc::WithDay(MyDate, d.day() + delta);
        break;
    case YearSegment:
        MyDate = DateCalc::WithYear(MyDate, d.year() + delta);
        break;
    default:
        break;
    }
    // The rebuilt text drops digits shown but not taken over; a first digit held in inputNum stays.
    if (inputNum.isEmpty())
        pendingSegment = -1;
    DrawDate();
    Q_EMIT DateChanged();
}

qint64 DateField::SelectionValue() const {
    const QDate d = MyDate.date();
    switch (SegmentAt(Caret())) {
    case MonthSegment:
        return d.month();
    case DaySegment:
        return d.day();
    case YearSegment:
        return d.year();
    default:
        return 0;
    }
}

void DateField::FixMonth() {
    const QDate before = MyDate.date();
    fixing = true;
    setSelection(0, Parts[0]);
    fixing = false;
    const qint64 v = SegmentNumber(selectedText());
    if (v > 0 && v <= 12) {
        MyDate = DateCalc::WithMonth(MyDate, v);
        if (MyDate.date() != before)
            Q_EMIT DateChanged();
    }
    inputNum.clear();
    pendingSegment = -1;
    DrawDate();
}

void DateField::FixDay() {
    const QDate before = MyDate.date();
    fixing = true;
    setSelection(Parts[0] + 1, Parts[1] - Parts[0] - 1);
    fixing = false;
    const qint64 v = SegmentNumber(selectedText());
    if (v > 0 && v <= DateCalc::LastDayOfMonth(before.month(), before.year())) {
        MyDate = DateCalc::WithDay(MyDate, v);
        if (MyDate.date() != before)
            Q_EMIT DateChanged();
    }
    inputNum.clear();
    pendingSegment = -1;
    DrawDate();
}

void DateField::FixYear() {
    const QDate before = MyDate.date();
    fixing = true;
    setSelection(Parts[1] + 1, Parts[2] - Parts[1] - 1);
    fixing = false;
    const qint64 v = SegmentNumber(selectedText());
    if (DateCalc::TypedYearInRange(static_cast<double>(v))) {
        MyDate = DateCalc::WithYear(MyDate, v);
        if (MyDate.date() != before)
            Q_EMIT DateChanged();
    }
    inputNum.clear();
    pendingSegment = -1;
    DrawDate();
}

// --- events of the text field ---

void DateField::Event_Open() {
    setReadOnly(true);
    HasFocus = false;
    DrawDate();
    Q_EMIT Open();
}

void DateField::Event_LostFocus() {
    HasFocus = false;
    // Digits typed into a segment are taken over when the field is left, as when the segment is left
    // with an arrow key or Tab; a value out of range falls back to the stored date.
    switch (pendingSegment) {
    case MonthSegment:
        FixMonth();
        break;
    case DaySegment:
        FixDay();
        break;
    default:
        FixYear();
        break;
    }
    SegmentField::Event_LostFocus();
}

// A move into another segment by the mouse or by a key the text field handles (Home, End, Ctrl+A)
// drops the digits typed into the segment that was left, so that they never join the digits typed into
// the new one. The arrow keys and Tab confirm the segment instead (SelectLeft, SelectRight).
void DateField::keyPressEvent(QKeyEvent* e) {
    const int pending = pendingSegment;
    SegmentField::keyPressEvent(e);
    DropPendingOutside(pending);
}

void DateField::mousePressEvent(QMouseEvent* e) {
    const int pending = pendingSegment;
    SegmentField::mousePressEvent(e);
    DropPendingOutside(pending);
}

void DateField::DropPendingOutside(int pending) {
    if (pending < 0 || SegmentAt(Caret()) == pending)
        return;
    inputNum.clear();
    pendingSegment = -1;
    DrawDate();
}
