#pragma once

#include <QPlainTextEdit>

// A multi-line text box (notes, comments, answers, a list to copy from) that stays usable after text is
// dragged out of it, and treats a drop into it as the user's edit of it.
//
// QPlainTextEdit starts an auto-scroll timer when the mouse leaves the box with the button down, and stops
// it when the button is released over the box. A drag started by a move that already lies outside the
// box (a word on its edge line dragged outwards) takes that release itself, so the timer keeps running;
// its next tick acts as a move with the left button down and starts a second drag, which waits for a
// release that never comes, and the window stops answering. This box takes a move that claims the left
// button while the button is up (the timer's, after a drag ended) as the end of that press: the timer
// stops and nothing else happens. So no drag starts without a button held.
//
// A drop the box takes gives it the focus (Toolkit::TakeFocusForDrop), so that its window follows it as
// it follows typing there.
class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void StopAutoScroll();
};
