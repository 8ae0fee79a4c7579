#pragma once

#include "platform/FileQuestions.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <deque>

namespace testenv {

// Records every message box shown while it lives and answers them from a script; a box without a
// scripted answer gets its default button's answer.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void answer(int code) { mAnswers.push_back(code); }
    const QList<platform::MessageBoxCall>& calls() const { return mCalls; }
    QStringList texts() const;
    void clear() { mCalls.clear(); }

private:
    QList<platform::MessageBoxCall> mCalls;
    std::deque<int> mAnswers;
    platform::MessageBoxHandler mPrevious;
};

// Answers file dialogs from a script (an empty answer is a cancelled dialog) and records each call.
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void answer(const QString& path) { mAnswers.push_back(path); }
    const QList<platform::FileDialogCall>& calls() const { return mCalls; }

private:
    QList<platform::FileDialogCall> mCalls;
    std::deque<QString> mAnswers;
    platform::FileDialogHandler mPrevious;
};

// Every URL handed to the system (web, mail and file links) in this run, instead of starting a program.
QList<QUrl>& OpenedUrls();

class UrlSink : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl& url);
};

} // namespace testenv
