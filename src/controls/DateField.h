#pragma once

#include "controls/SegmentField.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A date entry field that shows month, day and year as "MM/DD/YYYY" (optionally the month's name and
// the weekday's name) and is edited from the keyboard one segment at a time: left and right arrows
// cycle through the segments, Tab and Shift-Tab move between them and then leave the field, up and
// down arrows step the segment (the calendar carries into the neighbouring fields) and digits are typed
// into it. The text is always built by the field from its date; the user never types into it freely.
//
// The field's opening work (Open) runs when it is first shown: it makes itself read-only, shows its
// date and emits Open(). Escape and Return are passed on to the window.
class DateField : public SegmentField {
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);
    ~DateField() override;

    // The field's own date value, not a copy: changing it changes the field's date, though the text
    // shows the change only at the next rebuild.
    QDateTime& Date();
    const QDateTime& Date() const;
    // Copies the value (date and time of day); an absent or invalid value means now. Rebuilds the
    // text; emits no DateChanged().
    void setDate(const std::optional<QDateTime>& value);

    bool DisplayDayName() const { return DisplayingDayName; }
    void setDisplayDayName(bool value);
    bool DisplayMonthName() const { return DisplayingMonthName; }
    void setDisplayMonthName(bool value);

    // Add or subtract one to the month, day or year that holds the caret, carrying as the calendar
    // does; rebuild the text and emit DateChanged().
    void SelectionUp();
    void SelectionDown();
    // The month, day or year of the segment that holds the caret; 0 beyond the year.
    qint64 SelectionValue() const;

    // English month name (1 is January; any other number gives January).
    static QString Month2STR(qint64 month);
    // English weekday name, 1 is Sunday (any other number gives Sunday).
    static QString Day2STR(qint64 dayOfWeek);
    // Days of a month by the Gregorian rule; 30 for numbers outside 1 to 12.
    static qint64 DaysOfMonth(qint64 month, qint64 year);

    // Keys may change the date (stepping and typing). Off by default.
    bool Editable = false;

Q_SIGNALS:
    // The user changed the date from the keyboard.
    void DateChanged();

protected:
    // Receives every key as a one-character text (arrows as 28 to 31, Tab as 9); true consumes it.
    bool Event_KeyDown(const QString& key) override;

    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Event_Open() override;
    void Event_LostFocus() override;

    void DrawDate();
    void FixSelection() override;
    void SelectLeft();
    void SelectRight();
    void FixYear();
    void FixDay();
    void FixMonth();
    void Step(qint64 delta);
    int SegmentAt(int position) const; // 0 month, 1 day, 2 year, 3 beyond the year
    void ReplaceSelection(const QString& replacement);
    // Drops the digits typed into segment `pending` when the caret now stands in another segment.
    void DropPendingOutside(int pending);

    QDateTime MyDate;
    bool DisplayingMonthName = false;
    bool DisplayingDayName = false;
    int Parts[3] = {0, 0, 0};
    QString inputNum;
    int pendingSegment = -1; // segment whose typed digits are not yet taken over; -1 none
};
