#pragma once

#include <QString>
#include <functional>

namespace platform {

// Answers of a message box, as the rest of the program expects them.
enum MsgAnswer : int { AnswerOK = 1, AnswerYes = 6, AnswerNo = 7 };

// Style codes: a button set (0 OK, 4 Yes and No) plus an icon (16 stop, 32 question, 48 exclamation,
// 64 information) plus 256 when the second button is the default.
enum MsgStyle : int {
    StyleOK = 0,
    StyleYesNo = 4,
    IconStop = 16,
    IconQuestion = 32,
    IconExclamation = 48,
    IconInformation = 64,
    DefaultSecond = 256,
};

struct MessageBoxCall {
    QString text;
    int style = 0;
    QString title;
};

// Shows a modal message box with plain text and returns its answer (1 OK, 6 Yes, 7 No).
int MsgBox(const QString& text, int style = 0, const QString& title = QString());

// True when the style has the Yes and No buttons.
bool StyleHasYesNo(int style);
// The answer a box of this style gives when the user just presses Return on its default button.
int DefaultAnswer(int style);

using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;

// The handler that actually shows the box. The widgets library installs the real one; tests install
// their own to record boxes and script answers. Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
