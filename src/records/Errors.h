#pragma once

#include <QString>
#include <stdexcept>

namespace velantry {

// A failure of the program's own logic with a message and an error number, caught where the program
// reports it to the user.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const QString& message, int number = 0)
        : std::runtime_error(message.toStdString()), mMessage(message), mNumber(number) {}
    const QString& message() const { return mMessage; }
    int number() const { return mNumber; }

private:
    QString mMessage;
    int mNumber;
};

// An index or a field position outside what exists (for example a date text without its time part).
class OutOfBoundsError : public RuntimeError {
public:
    explicit OutOfBoundsError(const QString& message) : RuntimeError(message, 9) {}
};

// A value file ran out before everything it should hold was read, or held a value that cannot be what
// its position asks for.
class EndOfDataError : public RuntimeError {
public:
    explicit EndOfDataError(const QString& message) : RuntimeError(message, 62) {}
};

} // namespace velantry

namespace velantry {

// Ends the program at once after a fatal failure whose message has been shown (a data file that cannot
// be located or loaded). It unwinds to main(), which returns its code: no window opens, nothing is saved.
class ExitProgram : public std::exception {
public:
    explicit ExitProgram(int code = 1) : mCode(code) {}
    int code() const { return mCode; }
    const char* what() const noexcept override { return "program ended after a fatal failure"; }

private:
    int mCode;
};

} // namespace velantry
