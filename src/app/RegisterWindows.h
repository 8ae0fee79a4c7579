#pragma once

// Connects every window of the program to its Services slot. Start-up calls it once, after the
// application object exists and before the main window opens. Each window's code adds one line here.
void RegisterWindows();
