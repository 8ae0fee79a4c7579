#include "app/Velantry.h"
#include "platform/WidgetsBackend.h"
#include "records/FileTypes.h"

int main(int argc, char** argv) {
    FileTypes::_Initialize();
    Velantry app(argc, argv);
    platform::InstallWidgetsBackend();
    return app.Run();
}
