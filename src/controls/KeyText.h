#pragma once

#include <QString>

class QKeyEvent;

// The entry controls see each key as a text of one character: the arrow keys as the characters 28
// (left), 29 (right), 30 (up) and 31 (down), Tab and Shift-Tab (Backtab) as 9, the editing keys as their
// control characters (Backspace 8, Delete 127, Home 1, End 4, Page Up 11, Page Down 12), Ctrl with a
// letter as its control character (Ctrl+V is 22), every other key as its first typed character.
namespace KeyText {

inline constexpr char16_t Left = 28;
inline constexpr char16_t Right = 29;
inline constexpr char16_t Up = 30;
inline constexpr char16_t Down = 31;
inline constexpr char16_t Tab = 9;

// The key's one-character text; empty for keys the controls leave alone entirely (Escape, Return and
// Enter, which the window handles; modifier keys alone and other keys that type nothing).
QString Of(const QKeyEvent* event);
// Whether the Shift key was held.
bool ShiftHeld(const QKeyEvent* event);

} // namespace KeyText
