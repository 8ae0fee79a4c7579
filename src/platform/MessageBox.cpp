#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {
MessageBoxHandler& handlerSlot() {
    static MessageBoxHandler handler;
    return handler;
}
} // namespace

bool StyleHasYesNo(int style) {
    return (style & 7) == StyleYesNo;
}

int DefaultAnswer(int style) {
    if (!StyleHasYesNo(style))
        return AnswerOK;
    return (style & DefaultSecond) ? AnswerNo : AnswerYes;
}

int MsgBox(const QString& text, int style, const QString& title) {
    MessageBoxHandler& handler = handlerSlot();
    if (handler)
        return handler(MessageBoxCall{text, style, title});
    // No window system attached (a tool or a core test without a hook): say it on stderr and take the
    // default button, which for every confirmation in the program is the safe choice.
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title.isEmpty() ? QStringLiteral("Message") : title),
                 qUtf8Printable(text));
    return DefaultAnswer(style);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(handlerSlot(), std::move(handler));
}

} // namespace platform
