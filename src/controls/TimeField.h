#pragma once

#include "controls/SegmentField.h"
#include "controls/Time.h"
#include "controls/TimeEntry.h"

#include <memory>

// A time entry field that shows a Time as "hh:mm", optionally with ":ss" and " AM"/" PM", and is edited
// from the keyboard one two-character segment at a time: left and right arrows cycle through the
// segments, Tab and Shift-Tab move between them, up and down arrows step the selected segment, digits
// are typed into hours, minutes and seconds, and A or P choose the half of the day.
//
// The field's opening work (Open) runs when it is first shown. Escape and Return are passed on to the
// window.
class TimeField : public SegmentField {
    Q_OBJECT

public:
    explicit TimeField(QWidget* parent = nullptr);
    ~TimeField() override;

    // The field's own Time, not a copy: changing it changes the field's time, though the text shows the
    // change only at the next redraw.
    std::shared_ptr<::Time> Time() const;
    // Copies the value; nullptr means the current time of day. Redraws; emits no TimeChanged().
    void setTime(const std::shared_ptr<const ::Time>& value);

    bool DisplaySeconds() const { return DisplayingSeconds; }
    void setDisplaySeconds(bool value);
    bool DisplayAMPM() const { return DisplayingAMPM; }
    void setDisplayAMPM(bool value);

    // Step the selected segment up or down, redraw and emit TimeChanged() (also when nothing changed).
    void SelectionUp();
    void SelectionDown();
    // The value of the selected segment: hours 0 to 23, minutes, seconds, or 1 after noon / 0 before.
    qint64 SelectionValue() const;

    // Keys may change the time. Off by default.
    bool Editable = false;

Q_SIGNALS:
    // The user changed the time from the keyboard.
    void TimeChanged();

protected:
    // Receives every key as a one-character text (arrows as 28 to 31, Tab as 9); true consumes it.
    bool Event_KeyDown(const QString& key) override;
    // The text field's own menu with Undo, Redo, Cut, Paste and Delete greyed: the text is built from
    // the time and changed by keys only. Copy and Select All work.
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void Event_Open() override;

    void DrawTime();
    void FixSelection() override;
    void SelectLeft();
    void SelectRight();
    TimeEntry::Display Shown() const;

    std::shared_ptr<::Time> MyTime;
    bool DisplayingSeconds = false;
    bool DisplayingAMPM = false;
};
