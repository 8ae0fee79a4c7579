/*
 * Installs the client form's modal display as the ShowClientForm service.
 */
#include "forms/client/RegisterClientWindows.h"

#include "app/Services.h"
#include "forms/client/frmSubjectData.h"

void RegisterClientWindows() {
    Services::ShowClientForm = [] { frmSubjectData::ShowModal(); };
}
