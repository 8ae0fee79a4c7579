#pragma once

#include <QLineEdit>
#include <QString>

// The event plumbing shared by the fields that show a value in segments edited one at a time from the
// keyboard (the date field and the time field): every key, Tab and Shift-Tab included, goes to
// Event_KeyDown as a one-character text before the text field acts on it; the first showing runs the
// field's opening work (Event_Open), which ends by emitting Open(); focus and selection changes run the
// field's handlers; mouse moves and releases do nothing, so dragging never selects across segments.
// Escape and Return are never given to Event_KeyDown: they pass on to the window.
//
// The field starts read-only with its focus ring on. Every caret move, the program's own included, runs
// Event_SelChange, so that the whole segment holding the caret stays selected while the field has the
// focus; FixSelection, the field's own rule for that, does nothing while the field is setting its own
// selection (`fixing`).
class SegmentField : public QLineEdit {
    Q_OBJECT

public:
    explicit SegmentField(QWidget* parent = nullptr);
    ~SegmentField() override;

Q_SIGNALS:
    void Open();

protected:
    bool HasFocus = false;
    bool fixing = false; // the field is setting its own selection

    // Receives every key as a one-character text (arrows as 28 to 31, Tab as 9); true consumes it.
    virtual bool Event_KeyDown(const QString& key) = 0;
    virtual void Event_Open() = 0;
    // Focus gained: HasFocus set, then the segment under the caret selected.
    virtual void Event_GotFocus();
    // Focus lost: HasFocus cleared and the selection collapsed onto its start.
    virtual void Event_LostFocus();
    // The selection or the caret moved: the segment under the caret selected.
    virtual void Event_SelChange();
    // Selects the whole segment that holds the caret, when the field has the focus or a selection.
    virtual void FixSelection() {}

    // The selection start, or the caret when nothing is selected.
    int Caret() const;
    // Whether Shift was held for the key being handled.
    bool ShiftDown() const { return shiftDown; }
    // Collapses a selection onto its start without running Event_SelChange.
    void CollapseSelection();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool opened = false;
    bool shiftDown = false;
};
