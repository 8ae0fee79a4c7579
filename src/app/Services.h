#pragma once

#include "records/SubjectData.h"

#include <functional>
#include <memory>

// The windows of the other parts of the program as the main window and the forms open them. Each folder
// of windows has one function that sets its entries (RegisterClientWindows, RegisterTestWindows, ...);
// main.cpp calls them all at start-up. An entry shows its window modally and returns when it has
// closed; records travel through Module1's hand-over properties. An unset service does nothing.
namespace Services {

inline std::function<void()> ShowClientForm;      // client data form, edits Module1::tmpSubject
inline std::function<void()> ShowTestForm;        // test data form, edits Module1::tmpTest
inline std::function<void()> ShowBMIDialog;       // BMI update dialog, result in Module1::tmpVar
inline std::function<void()> ShowQuestionnaire;   // questionnaire window for Module1::tmpSubject
inline std::function<void()> ShowChartSelection;  // fills Module1::tmpTestList
inline std::function<void()> ShowChart;           // charts Module1::tmpTestList
inline std::function<void()> ShowClientPrintout;  // prints Module1::tmpSubject
inline std::function<void()> ShowContactPrintout; // contact list of all clients
inline std::function<void()> ShowMailingList;     // e-mail mailing list
inline std::function<void()> ImportDAT;           // asks for a file and shows the import windows
inline std::function<void()> ShowExportSubjects;  // client export window
inline std::function<void()> ShowExportTests;     // test export window for the current client

// Close the print and chart windows through their shared instances (the main window does so when it
// becomes active again while one of them still shows).
inline std::function<void()> CloseChart;
inline std::function<void()> CloseClientPrintout;
inline std::function<void()> CloseContactPrintout;

// Set by the main window: the current client (the selected row of its client selector), or null.
inline std::function<std::shared_ptr<SubjectData>()> CurrentSubject;
// Set by the main window: the index in the current client's Tests of the selected test, or -1.
inline std::function<qint64()> CurrentTestIndex;

inline void Call(const std::function<void()>& service) {
    if (service)
        service();
}

} // namespace Services
