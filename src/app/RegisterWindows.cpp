/*
 * Fills the Services entries by calling each window folder's register function once, in a fixed
 * order.
 */
#include "app/RegisterWindows.h"

#include "app/Services.h"
#include "chart/RegisterChartWindows.h"
#include "exchange/RegisterExportWindows.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/testentry/RegisterTestWindows.h"
#include "questionnaire/RegisterQuestionnaireWindows.h"

void RegisterWindows() {
    RegisterClientWindows();
    RegisterTestWindows();
    RegisterChartWindows();
    RegisterExportWindows();
    RegisterQuestionnaireWindows();
}
