#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <optional>

namespace testenv {

// Runs `body` as a user who is not root, so that file permissions bite as they do for the program's
// users: directly when this process is not root; as root in a forked child that has become the user
// "nobody" (uid and gid 65534), after `folder` and everything in it has been given to that user and the
// folders above it made passable (their former modes come back afterwards).
//
// The child runs only what `body` calls and leaves through _exit: no event loop runs in it and nothing of
// the parent's application is shut down, so `body` must call code that opens no window and waits for no
// event (hooked message boxes and file dialogs are fine). QTest's checks cannot report from a child:
// `body` returns texts, which the test checks afterwards. Returns them, or nothing when the child failed
// (it could not become that user, `body` threw, or it died).
std::optional<QStringList> RunAsUser(const QString& folder, const std::function<QStringList()>& body);

// Runs `body` in a forked child of this process, as RunAsUser does but as this process's user: for a test
// that must change what only the child may (its memory limit).
std::optional<QStringList> RunInChild(const std::function<QStringList()>& body);

// Why RunAsUser cannot work here: empty when it can (this process is not root, or a child of it can
// become "nobody"); otherwise the reason, for the test to skip with. The answer is found once and kept.
QString OtherUserUnavailable();

} // namespace testenv

// In a test function that uses RunAsUser: skips the test (or the current data row) with the reason when
// no part of it can run as a user who is not root here.
#define VELANTRY_SKIP_WITHOUT_OTHER_USER()                                                                   \
    do {                                                                                                     \
        if (const QString unavailable = testenv::OtherUserUnavailable(); !unavailable.isEmpty())             \
            QSKIP(qPrintable(unavailable));                                                                  \
    } while (false)
