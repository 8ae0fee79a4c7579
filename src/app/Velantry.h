#pragma once

#include "app/AppSession.h"

#include <QApplication>
#include <exception>
#include <functional>

// The application object: one per run, created by main(). It carries the version data, owns the
// single-instance guard (through Session), keeps any exception of an event handler from crossing Qt,
// mends every line edit's selection after a Redo (platform::MendLineEditSelections) and what a screen reader
// gets of every tree view (platform::MendAccessibleTrees).
class Velantry : public QApplication {
    Q_OBJECT
public:
    Velantry(int& argc, char** argv);
    ~Velantry() override;

    // Start-up after the application object exists and main() has registered the windows: the guard,
    // the main window and the event loop; then the final save. Returns the program's exit code. A fatal
    // start-up failure (velantry::ExitProgram) ends it at once: no window, no save.
    int Run();

    bool notify(QObject* receiver, QEvent* event) override;

    app::AppSession Session;
};

// The running application object, or null when there is none (as in the tests).
Velantry* App();

namespace app {
// The run after the application object exists and main() has registered the windows: the single-instance
// guard, the main window, the event loop (`eventLoop`, normally QApplication::exec) and the final save.
// A refused second instance returns 0 at once, with no window and no access to the data file; a fatal
// start-up failure (velantry::ExitProgram) returns its code with no window and no save.
int RunProgram(AppSession& session, const std::function<int()>& eventLoop);
// Shows a failure that escaped an event handler and lets the program go on: the program's own failure
// (velantry::RuntimeError) with its message, any other in the program's words, never by a library
// exception's text or name (std::bad_alloc is told as a lack of memory). A fatal one
// (velantry::ExitProgram) instead ends the event loop without saving.
void ReportUnhandledException(std::exception_ptr failure);
} // namespace app
