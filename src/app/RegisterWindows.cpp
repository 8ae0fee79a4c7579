#include "app/RegisterWindows.h"

#include "app/Services.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/test/RegisterTestWindows.h"

void RegisterWindows() {
    // One line per window, e.g. Services::ShowClientForm = [] { ... };
    RegisterClientWindows();
    RegisterTestWindows();
}
