#include "platform/WidgetsBackend.h"
#include "records/FileTypes.h"

#include <QApplication>

int main(int argc, char** argv) {
    FileTypes::_Initialize();
    QApplication app(argc, argv);
    platform::InstallWidgetsBackend();
    return 0;
}
