#include "app/Velantry.h"
#include "platform/Clock.h"
#include "platform/WidgetsBackend.h"
#include "records/FileTypes.h"

int main(int argc, char** argv) {
    platform::Clock::ReadZoneRulesOnce();
    FileTypes::_Initialize();
    Velantry app(argc, argv);
    platform::InstallWidgetsBackend();
    return app.Run();
}
