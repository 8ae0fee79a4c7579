#include "app/RegisterWindows.h"

#include "app/Services.h"

void RegisterWindows() {
    // One line per window, e.g. Services::ShowClientForm = [] { ... };
}
