#pragma once

#include "app/ProductInfo.h"

#include <QString>
#include <memory>

namespace platform {
class SingleInstance;
}

namespace app {

// The main window's save as it closes (DataSet::Save). When it succeeds, the application's close skips
// its own save: nothing can change the data set between the two, so it would write the same bytes again.
void SaveDataFileAtClose();

// The folder the single-instance guard locks: the folder that holds the data file
// (FileSystem::DataFolderPath), made here when missing and closed to group and others; empty when there is
// no user data folder at all.
QString InstanceGuardFolder();

// What the application object does at the start and at the end of a run, apart from the widgets: the
// single-instance guard, the run's random generator and the final save.
class AppSession {
public:
    AppSession();
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // Takes the guard and creates Module1::rand. When another copy runs it shows the "already running"
    // message, sets QuickClose and returns false: the caller then opens no window and touches no data.
    // When no guard can be had at all on an existing data folder, it says so and refuses the same way.
    bool Event_Open();
    // End of the run: unless QuickClose, restores the print hooks, saves the data file while
    // Module1::Save_On_Exit is set (unless the main window's closing save of this run wrote it), and gives
    // the guard back. Runs once; later calls do nothing.
    void Event_Close();

    bool QuickClose = false;
    const ProductInfo::VersionData& Version() const { return mVersion; }
    bool HoldsGuard() const;

private:
    ProductInfo::VersionData mVersion;
    std::unique_ptr<platform::SingleInstance> mMutex;
    bool mClosed = false;
};

} // namespace app
