#pragma once

#include <QString>

class QLineEdit;

// Steps of a line edit's Undo history for text the program enters on the user's behalf (a paste, a drop).
//
// QLineEdit::insert joins the insertion with the typing before it into one undo step; Qt's own paste keeps
// them apart. Text the program inserts for the user goes in as a step of its own: Ctrl+Z takes back exactly
// that insertion, the next Ctrl+Z the typing before it, and Redo brings them back in the same order.
namespace platform {

// The box's next change starts a step of its own in its Undo history. Changes nothing the user sees: the
// text, the caret and the selection stay as they are, and no signal is raised.
void SeparateEditStep(QLineEdit* box);

// Puts `text` in place of the box's selection (or at its caret) as one step of its own, through the box's
// own insertion (its validator and signals of an edit apply).
void InsertAsOwnStep(QLineEdit* box, const QString& text);

} // namespace platform
