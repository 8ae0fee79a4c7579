#include "app/RegisterWindows.h"

#include "app/Services.h"
#include "exchange/ImportDAT.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/testentry/RegisterTestWindows.h"

void RegisterWindows() {
    RegisterClientWindows();
    RegisterTestWindows();
    RegisterImportWindows();
}
