#pragma once

// Connects the printout and mailing-list windows to their Services slots.
void RegisterReportWindows();
