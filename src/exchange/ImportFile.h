#pragma once

#include "records/SubjectData.h"
#include "records/TestData.h"
#include "records/vbSupportLib.h"

#include <QString>
#include <memory>
#include <vector>

// What "Import..." makes of a chosen file, without any window: the clients or tests to hand to the
// import windows, a message to show, or nothing at all.
namespace ImportFile {

enum class Step {
    Nothing, // a kind of file the import does not take: ends without a word
    Message, // the import ends with the message
    Clients, // show the client import window with `clients`
    Tests,   // show the test import window with `tests`
};

struct Result {
    // What an old test date of the file has to tell the user; shown (vbSupportLib::ShowDateNotice)
    // before the step, whatever the step is.
    vbSupportLib::DateNotice dateNotice = vbSupportLib::DateNotice::None;
    Step step = Step::Nothing;
    QString text;
    int style = 0;
    QString title;
    std::vector<std::shared_ptr<SubjectData>> clients;
    std::vector<std::shared_ptr<TestData>> tests;
};

// The file at `path`, read by its name: ".mol" as a first-generation exchange file, ".dat" as a
// first-generation data file, anything else as a current exchange file (letter case aside). A tests file
// is refused when `haveClients` is false, since there is no client to add the tests to. A damaged file
// gives the failure message and no records at all; the preferences of an all-data file are never taken.
// A file that is not read at all (no plain file, one that cannot be opened, a name holding U+0000) gives a
// message saying why, with the system's reason where there is one (FileSystem::ReadFile).
Result Read(const QString& path, bool haveClients);

} // namespace ImportFile
