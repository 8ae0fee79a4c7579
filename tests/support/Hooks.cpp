/*
 * Test doubles that swap the platform's message-box and file-dialog handlers for recorders
 * answering from queued replies, restoring the previous handler when destroyed, plus a
 * process-wide list that collects URLs instead of opening them.
 */
#include "Hooks.h"

#include <utility>

namespace testenv {

MessageBoxRecorder::MessageBoxRecorder() {
    // Answers are used front first, one per box; once the queue is empty, each box gets
    // DefaultAnswer for its style.
    mPrevious = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
        mCalls.push_back(call);
        if (mAnswers.empty())
            return platform::DefaultAnswer(call.style);
        const int code = mAnswers.front();
        mAnswers.pop_front();
        return code;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    platform::SetMessageBoxHandler(std::move(mPrevious));
}

QStringList MessageBoxRecorder::texts() const {
    QStringList result;
    for (const auto& call : mCalls)
        result << call.text;
    return result;
}

FileDialogScript::FileDialogScript() {
    mPrevious = platform::SetFileDialogHandler([this](const platform::FileDialogCall& call) {
        mCalls.push_back(call);
        if (mAnswers.empty())
            return QString();
        QString path = mAnswers.front();
        mAnswers.pop_front();
        return path;
    });
}

FileDialogScript::~FileDialogScript() {
    platform::SetFileDialogHandler(std::move(mPrevious));
}

QList<QUrl>& OpenedUrls() {
    static QList<QUrl> urls;
    return urls;
}

void UrlSink::open(const QUrl& url) {
    OpenedUrls().push_back(url);
}

} // namespace testenv
