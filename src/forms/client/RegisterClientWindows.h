#pragma once

// Sets Services::ShowClientForm: shows the client data form modally on Module1::tmpSubject and returns
// when it has closed.
void RegisterClientWindows();
