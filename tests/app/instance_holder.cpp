// Runs the application object's start-up as a separate process and keeps running until its standard
// input closes or it is killed. Prints "running" or "refused" once the guard has been tried.
// With --no-free-descriptors the process can open nothing more when the start-up begins, as when it
// has run out of file descriptors.
#include "app/AppSession.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Harrowkin"));
    QCoreApplication::setApplicationName(QStringLiteral("Velantry"));
    platform::SetMessageBoxHandler([](const platform::MessageBoxCall& call) {
        std::printf("message: %s\n", qUtf8Printable(call.text.simplified()));
        return 1;
    });
    if (QCoreApplication::arguments().contains(QStringLiteral("--no-free-descriptors"))) {
        // The limit is the lowest free descriptor: the next one opened would be past it.
        const int lowest = ::dup(STDIN_FILENO);
        ::close(lowest);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(lowest);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    app::AppSession session;
    const bool running = session.Event_Open();
    std::printf("%s\n", running ? "running" : "refused");
    std::fflush(stdout);
    if (running) {
        char line[16];
        while (std::fgets(line, sizeof line, stdin)) {
        }
    }
    session.Event_Close();
    std::fflush(stdout);
    return 0;
}
