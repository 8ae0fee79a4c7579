#pragma once

#include <QKeyEvent>
#include <QKeySequence>

// The keys that undo and redo in every text box of the program, one-line and multi-line alike, whatever
// the desktop binds: Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z both redo; the desktop's own keys for either
// (QKeySequence::Undo, QKeySequence::Redo) act as well. Qt on X11 binds Redo to Ctrl+Shift+Z alone, so its
// own line edits and text edits take no Ctrl+Y: each box of the program asks these instead.
//
//     if (!box->isReadOnly() && platform::IsRedoKey(key)) { key->accept(); box->redo(); }
namespace platform {

// The key's Ctrl, Shift, Alt and Meta: the keypad's mark and the like left out.
inline Qt::KeyboardModifiers EditKeyModifiers(const QKeyEvent* key) {
    return key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
}

inline bool IsUndoKey(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Z && EditKeyModifiers(key) == Qt::ControlModifier) ||
           key->matches(QKeySequence::Undo);
}

// No key is both an undo key and a redo key: Qt gives Undo and Redo no key in common on any desktop.
inline bool IsRedoKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = EditKeyModifiers(key);
    return (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
           (key->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
           key->matches(QKeySequence::Redo);
}

} // namespace platform
