#include "app/Velantry.h"

#include "app/frmSubManager.h"
#include "platform/AccessibleTrees.h"
#include "platform/LineEditSelections.h"
#include "platform/MessageBox.h"
#include "records/Errors.h"
#include "records/Module1.h"

#include <QScreen>
#include <new>

Velantry::Velantry(int& argc, char** argv) : QApplication(argc, argv) {
    // Set before any folder is asked for: the standard locations depend on them.
    setOrganizationName(ProductInfo::CompanyName);
    setApplicationName(QStringLiteral("Velantry"));
    setApplicationVersion(Session.Version().LongVersion);
    // Every line edit of every window, before the first is made: Qt 6.4's Redo can leave a selection that
    // is not there, which the next key acts on.
    platform::MendLineEditSelections();
    // Every tree view, for a screen reader: Qt 6.4 hands it cells of rows that have moved, which end the
    // program at its quit once their model has gone, and keeps every cell until then.
    platform::MendAccessibleTrees();
}

Velantry::~Velantry() = default;

int Velantry::Run() {
    return app::RunProgram(Session, [this] { return exec(); });
}

bool Velantry::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        app::ReportUnhandledException(std::current_exception());
        return false;
    }
}

Velantry* App() {
    return qobject_cast<Velantry*>(QCoreApplication::instance());
}

namespace app {

int RunProgram(AppSession& session, const std::function<int()>& eventLoop) {
    try {
        if (!session.Event_Open()) {
            session.Event_Close();
            return 0;
        }
        frmSubManager* window = frmSubManager::Instance();
        // The main window opens centred on the main screen.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->frameGeometry().center() +
                         window->pos());
        window->show();
        const int code = eventLoop();
        session.Event_Close();
        return code;
    } catch (const velantry::ExitProgram& exitProgram) {
        // The failure's message has been shown; nothing is saved.
        Module1::Save_On_Exit = false;
        session.Event_Close();
        return exitProgram.code();
    }
}

void ReportUnhandledException(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const velantry::ExitProgram& exitProgram) {
        Module1::Save_On_Exit = false;
        QCoreApplication::exit(exitProgram.code());
    } catch (const velantry::RuntimeError& error) {
        platform::MsgBox(error.message(), platform::IconStop,
                         QStringLiteral("Error! ") + QString::number(error.number()));
    } catch (const std::bad_alloc&) {
        platform::MsgBox(QStringLiteral("There was not enough memory to finish what was asked."),
                         platform::IconStop, QStringLiteral("Error!"));
    } catch (...) {
        // Any other exception's text is the library's, not the program's ("std::bad_array_new_length",
        // "vector::_M_range_check: ..."): the user is not shown it.
        platform::MsgBox(QStringLiteral("An unexpected error occurred."), platform::IconStop,
                         QStringLiteral("Error!"));
    }
}

} // namespace app
