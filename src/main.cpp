#include "app/Velantry.h"
#include "chart/RegisterChartWindows.h"
#include "exchange/ImportDAT.h"
#include "exchange/RegisterExportWindows.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/testentry/RegisterTestWindows.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/WidgetsBackend.h"
#include "questionnaire/RegisterQuestionnaireWindows.h"
#include "records/FileTypes.h"
#include "reports/RegisterReportWindows.h"

int main(int argc, char** argv) {
    // Before anything reads the environment or starts a thread: a relative XDG folder variable is
    // invalid and ignored by this program and by Qt (Environment.h), and the zone rules are read once
    // through a TZ of this process's own (Clock.h). The programs it starts get the user's environment.
    platform::Environment::SetAsideRelativeXdgFolders();
    platform::Clock::ReadZoneRulesOnce();
    FileTypes::_Initialize();
    Velantry app(argc, argv);
    platform::InstallWidgetsBackend();
    // Every window of the program is connected to its Services entries here: one call per folder. The
    // main window and the about box belong to the application itself.
    RegisterClientWindows();
    RegisterTestWindows();
    RegisterChartWindows();
    RegisterImportWindows();
    RegisterExportWindows();
    RegisterReportWindows();
    RegisterQuestionnaireWindows();
    return app.Run();
}
