#include "app/RegisterWindows.h"

#include "app/Services.h"
#include "forms/test/RegisterTestWindows.h"

void RegisterWindows() {
    // One line per window, e.g. Services::ShowClientForm = [] { ... };
    RegisterTestWindows();
}
