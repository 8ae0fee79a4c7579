#include "app/AppSession.h"

#include "app/DataSet.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"

#include <QRandomGenerator>

namespace app {

namespace {
// The main window's closing save of this run wrote the data file.
bool savedAtClose = false;
} // namespace

void SaveDataFileAtClose() {
    savedAtClose = DataSet::Save();
}

QString InstanceLockPath() {
    const QString appData = platform::Paths::Get(platform::Paths::Location::AppData);
    if (appData.isEmpty())
        return QString();
    const QString folder = appData + QLatin1Char('/') + ProductInfo::ProductName;
    // The data folder is made owner-only here already, as the data file's loader makes it.
    if (!platform::Paths::MakePrivateFolder(folder))
        return QString();
    return folder + QLatin1Char('/') + ProductInfo::InstanceGuardName + QStringLiteral(".lock");
}

AppSession::AppSession() {
    savedAtClose = false;
}
AppSession::~AppSession() = default;

bool AppSession::Event_Open() {
    const QString path = InstanceLockPath();
    // Without a usable data folder there is nothing to guard: the data file's loader reports the folder
    // and ends the program.
    if (!path.isEmpty()) {
        mMutex = std::make_unique<platform::SingleInstance>(path);
        if (mMutex->TryAcquire() == platform::SingleInstance::Result::HeldByOther) {
            platform::MsgBox(
                ProductInfo::InstanceGuardName +
                QStringLiteral(" is already running, you should switch to it to continue. Exiting."));
            QuickClose = true;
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
