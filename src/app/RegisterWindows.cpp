#include "app/RegisterWindows.h"

#include "app/Services.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/testentry/RegisterTestWindows.h"
#include "reports/RegisterReportWindows.h"

void RegisterWindows() {
    RegisterClientWindows();
    RegisterTestWindows();
    RegisterReportWindows();
}
