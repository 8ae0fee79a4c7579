#pragma once

class QLineEdit;

// The rules of one line for a line edit that Qt owns and whose class cannot be replaced (a file dialog's
// name box), installed as event filters on the box and on its completer's list:
//
//     platform::InstallOneLineRules(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
//
// What the user brings in (a key carrying text, a paste by keys, by the context menu or by the middle
// button, a drop, an input method's commit) and what a program inserts enters as one line: each line break
// and control character becomes a space (platform::OneLine). A paste or a drop is a step of its own in the
// box's Undo history, and no step of it shows a break. Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and redo, also
// while Qt's completion list shows under the box. An input method's unfinished text is left alone.
//
// A text set with setText is left as it is: Qt sets the name of an entry picked in the folder's list or in
// its completion list that way, and a file's name may hold any character but "/" and U+0000. An edit of
// such a name changes only what it brings in: the characters of the name the user did not touch stay. Text
// that an assistive tool inserts through the accessibility interface comes in the same way (Qt's line edit
// sets its whole text for it), so it keeps its line breaks in the box; the file dialog makes each part of
// the name that names no existing entry one line when it is accepted (FileDialogWidget.cpp, accept()).
namespace platform {

// Installs the rules on `box` for as long as it lives.
void InstallOneLineRules(QLineEdit* box);

} // namespace platform
