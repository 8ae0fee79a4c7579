/*
 * Points the test-form service at the test data form's modal showing.
 */
#include "forms/test/RegisterTestWindows.h"

#include "app/Services.h"
#include "forms/test/frmTestData.h"

void RegisterTestWindows() {
    Services::ShowTestForm = [] { frmTestData::ShowModal(); };
}
