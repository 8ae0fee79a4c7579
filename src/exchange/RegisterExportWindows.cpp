/*
 * Fills the two Services export hooks so that callers open the client or test export window
 * modally.
 */
#include "exchange/RegisterExportWindows.h"

#include "app/Services.h"
#include "exchange/ExportSubjects.h"
#include "exchange/ExportTests.h"

void RegisterExportWindows() {
    Services::ShowExportSubjects = [] { ExportSubjects::ShowModal(); };
    Services::ShowExportTests = [] { ExportTests::ShowModal(); };
}
