// Runs the application object's start-up as a separate process and keeps running until its standard
// input closes or it is killed. Prints "running" or "refused" once the guard has been tried.
#include "app/AppSession.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Harrowkin"));
    QCoreApplication::setApplicationName(QStringLiteral("Velantry"));
    platform::SetMessageBoxHandler([](const platform::MessageBoxCall& call) {
        std::printf("message: %s\n", qUtf8Printable(call.text));
        return 1;
    });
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
