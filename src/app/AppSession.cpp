#include "app/AppSession.h"

#include "app/DataSet.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "storage/FileSystem.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace app {

namespace {
// The main window's closing save of this run wrote the data file.
bool savedAtClose = false;
} // namespace

void SaveDataFileAtClose() {
    savedAtClose = DataSet::Save();
}

QString InstanceGuardFolder() {
    const QString folder = FileSystem::DataFolderPath();
    if (folder.isEmpty())
        return QString();
    // Made owner-only here when missing, as the data file's loader makes it. An existing folder only
    // loses what group and others may do: one the user made read-only stays so, and the saves then say
    // that the data file cannot be written. Where its mode cannot be set (a read-only file system, a
    // folder of another user's) it is guarded all the same: the guard writes nothing. The lock file that
    // earlier versions kept in it ("<guard name>.lock") is no longer looked at.
    platform::Paths::MakePrivateFolder(folder);
    return folder;
}

AppSession::AppSession() {
    savedAtClose = false;
}
AppSession::~AppSession() = default;

bool AppSession::Event_Open() {
    const QString folder = InstanceGuardFolder();
    // Without a user data folder there is nothing to guard: the data file's loader reports the folder
    // and ends the program.
    if (!folder.isEmpty()) {
        mMutex = std::make_unique<platform::SingleInstance>(folder, ProductInfo::InstanceGuardName);
        switch (mMutex->TryAcquire()) {
        case platform::SingleInstance::Result::Acquired:
            break;
        case platform::SingleInstance::Result::HeldByOther:
            platform::MsgBox(
                ProductInfo::InstanceGuardName +
                QStringLiteral(" is already running, you should switch to it to continue. Exiting."));
            QuickClose = true;
            break;
        case platform::SingleInstance::Result::Failed:
            // No guard at all: this copy cannot tell whether another one runs on the same data file, so
            // it does not start. A folder that could not be made is left to the loader to report.
            if (QFileInfo(folder).isDir()) {
                platform::MsgBox(ProductInfo::InstanceGuardName +
                                     QStringLiteral(" could not make sure that no other copy of it is "
                                                    "running, and two copies would overwrite each other's "
                                                    "changes to your data. Exiting.\n\n") +
                                     mMutex->ErrorText(),
                                 platform::IconStop, QStringLiteral("Error!"));
                QuickClose = true;
            }
            break;
        }
    }
    Module1::rand = std::make_shared<QRandomGenerator>(QRandomGenerator::securelySeeded());
    return !QuickClose;
}

void AppSession::Event_Close() {
    if (mClosed)
        return;
    mClosed = true;
    if (QuickClose)
        return;
    IE_Print::Restore();
    if (Module1::Save_On_Exit && !savedAtClose)
        DataSet::Save();
    if (mMutex)
        mMutex->Release();
}

bool AppSession::HoldsGuard() const {
    return mMutex && mMutex->IsHeld();
}

} // namespace app
