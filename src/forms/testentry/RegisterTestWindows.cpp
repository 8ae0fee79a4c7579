/*
 * Points the services that open the test data form and the BMI update dialog at the modal showings
 * of those two windows.
 */
#include "forms/testentry/RegisterTestWindows.h"

#include "app/Services.h"
#include "forms/testentry/NewBMI.h"
#include "forms/testentry/frmTestData.h"

void RegisterTestWindows() {
    Services::ShowTestForm = [] { frmTestData::ShowModal(); };
    Services::ShowBMIDialog = [] { NewBMI::ShowModal(); };
}
