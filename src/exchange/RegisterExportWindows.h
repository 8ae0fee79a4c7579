#pragma once

// Connects the client and test export windows to their Services slots.
void RegisterExportWindows();
