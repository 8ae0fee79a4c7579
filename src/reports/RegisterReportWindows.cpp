/*
 * Fills five Services slots with lambdas. Three of them show the client printout, contact printout
 * and mailing-list windows modally, and two close an open client or contact printout window.
 */
#include "reports/RegisterReportWindows.h"

#include "app/Services.h"
#include "reports/frmEmailList.h"
#include "reports/frmPrintContactInfo.h"
#include "reports/frmPrintSubjectData.h"

void RegisterReportWindows() {
    Services::ShowClientPrintout = [] { frmPrintSubjectData::ShowModal(); };
    Services::ShowContactPrintout = [] { frmPrintContactInfo::ShowModal(); };
    Services::ShowMailingList = [] { frmEmailList::ShowModal(); };
    Services::CloseClientPrintout = [] { frmPrintSubjectData::CloseOpen(); };
    Services::CloseContactPrintout = [] { frmPrintContactInfo::CloseOpen(); };
}
