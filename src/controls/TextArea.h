#pragma once

#include <QPlainTextEdit>

// A multi-line text box (notes, comments, answers, a list to copy from) whose drags start only from the
// user's own moves, and which treats a drop into it as the user's edit of it.
//
// QPlainTextEdit starts an auto-scroll timer when the mouse leaves the box with its button down; each tick
// acts as a move with the left button held (unless a drag moves over the box: then the tick only scrolls
// towards where the drop would go), and the timer runs until the button is released over the box. When
// the text is dragged out of the box over its edge, a tick can come at three wrong times:
// - while the box's own drag runs (the drag runs an event loop of its own, inside the move that started
//   it): the tick asks for a second drag, which the drag manager refuses with a warning while the refused
//   drag and its copy of the text stay in memory, as often as the timer ticks (every millisecond far from
//   the box);
// - after the drag, which took the button's release from the box: the tick starts a second drag with no
//   button held, which waits for a release that never comes, and the window stops answering;
// - before the program has the event of the move that takes the pointer far enough to start the drag (on
//   a busy machine): the tick reads the pointer's place from the window system, and its own move starts
//   the drag. Its scrolling comes after the drop, and moves the box where the move's event, had it come
//   first, would have left it as it was.
// At each of them this box takes back the tick: its move is not made (at the first two), its scrolling is
// undone and the timer is stopped. The tick is recognised by its move, which QPlainTextEdit makes from its
// timer event, so the rule touches no other timer of the box: a subclass's timers reach it as they would
// reach QPlainTextEdit. A subclass that handles moves passes each on to this class (the tick's move comes
// through mouseMoveEvent).
// The timer keeps its work while the button is held outside the box (sweeping a selection) and while a
// drag moves over the box (scrolling to where the drop would go).
//
// A drop the box takes gives it the focus (Toolkit::TakeFocusForDrop), so that its window follows it as
// it follows typing there.
//
// Its Undo and Redo keys are those of every box of the program (platform/EditKeys.h): Ctrl+Y redoes as
// Ctrl+Shift+Z does, also where the desktop binds Redo to Ctrl+Shift+Z alone and QPlainTextEdit would
// ignore Ctrl+Y. A read-only box leaves the keys to its window, as QPlainTextEdit does.
class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    static bool leftButtonHeld();
    // Marks the tick in hand to be taken back once QPlainTextEdit is done with it: the box goes back to where
    // it is scrolled now, at the end of the tick's move or in place of it.
    void takeBackTick();

    int moving = 0;        // the box is handling a move; more than that, a drag the move started runs
    bool tickMove = false; // QPlainTextEdit handles a timer event: the next move is its auto-scroll tick's
    // The rest of that tick is undone: the scroll bars go back to these values.
    bool tickTakenBack = false;
    int keptAcross = 0;
    int keptDown = 0;
};
