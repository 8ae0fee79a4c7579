#pragma once

#include <QString>

class QLineEdit;

// Steps of a line edit's Undo history for text the program enters on the user's behalf (a paste, a drop).
//
// QLineEdit::insert joins the insertion with the typing before it into one undo step; Qt's own paste keeps
// them apart. Text the program inserts for the user goes in as a step of its own: Ctrl+Z takes back exactly
// that insertion, the next Ctrl+Z the typing before it, and Redo brings them back in the same order.
namespace platform {

// Lets SeparateEditStep know when `box` is composing text with an input method (it shows unfinished text,
// the preedit, that is not yet part of its text): the box's input method events are watched from now on.
// Call it once, when the box is made.
void WatchComposition(QLineEdit* box);

// The box's next change starts a step of its own in its Undo history. Changes nothing the user sees: the
// text, the caret and the selection stay as they are, and no signal is raised.
//
// The mark is made by moving the caret, and a line edit commits or drops its input method's unfinished
// text whenever its caret moves. So a box that is composing (known only for a box given to
// WatchComposition) takes no mark: its composition is left alone, and the next change joins the step
// before it.
void SeparateEditStep(QLineEdit* box);

// Puts `text` in place of the box's selection (or at its caret) as one step of its own, through the box's
// own insertion (its validator and signals of an edit apply).
void InsertAsOwnStep(QLineEdit* box, const QString& text);

} // namespace platform
