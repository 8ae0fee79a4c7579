#pragma once

// Mends a Qt 6.4 line edit's selection after a Redo, for every line edit of the program: its text boxes,
// number, date and time boxes, the file dialog's name box and Qt's own line edits in dialogs.
//
//     Velantry::Velantry(...) { platform::MendLineEditSelections(); } // once, after the application object
//
// The trap: QWidgetLineControl::removeSelectedText() records the deletion of a one-character selection
// made right to left (the caret at its start, as Shift+Left leaves it) with a selection of -1 to 1 instead
// of none. Undo is right, but QLineEdit::redo() brings that selection back, however it is called (Ctrl+Y,
// Ctrl+Shift+Z, the context menu, an action wired to the box's redo slot): hasSelectedText() is then true
// with selectionStart() -1, and the next key acts on it (the next insertion removes at -1, which QString
// counts from the end, so the box's last character goes), and setSelection() from it warns "Invalid start
// position (-1)". A selection made left to right is recorded as none and is right.
//
// Whenever a line edit's text or selection changes, a selection that is not there is dropped, the caret
// staying where the edit left it: one that starts before the text, or, in a box without an input mask, ends
// past it. A box with an input mask counts its selection in the text as shown, the mask's blanks included,
// which text() leaves out: a true selection there can end past text(), and only its start is checked. The
// box's own handlers of textChanged and selectionChanged connected before the box was first polished or
// first took a key or the focus see the change before it is mended.
namespace platform {

// Watches every line edit of the application from now on (each once, however often this is called).
// Call it after the QApplication exists, before the first window is made.
void MendLineEditSelections();

} // namespace platform
