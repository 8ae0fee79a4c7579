#include "app/RegisterWindows.h"

#include "app/Services.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/test/RegisterTestWindows.h"

void RegisterWindows() {
    RegisterClientWindows();
    RegisterTestWindows();
}
