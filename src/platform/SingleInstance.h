#pragma once

#include <QString>

namespace platform {

// The guard that lets one copy of the program run on one data folder. The copy that runs holds an
// exclusive lock on the folder itself, opened for reading: taking it writes nothing, so a full disk or a
// read-only folder cannot switch it off, and the system drops it when the process ends, however it
// ends, so nothing is ever left behind. The folder gets no file of the guard's. The lock is held by this
// machine's system: on a folder of a network file system (NFS, CIFS) Linux grants it locally too, so the
// guard keeps out the copies on this machine only, not a copy on another machine that shares the folder.
// Where the folder cannot be opened or locked (it is missing, this user may not read it, or the process
// has no file descriptor left), the guard is a local socket in the abstract namespace named after the
// program and the user instead: it needs no file either and also ends with the process, but it keeps out
// every other copy of the same user on this machine that has to fall back to it, whatever its folder.
class SingleInstance {
public:
    enum class Result { Acquired, HeldByOther, Failed };

    // `folder`: the folder to guard; `name`: the program's guard name, for the socket.
    SingleInstance(const QString& folder, const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Tries to take the guard without waiting: Failed when neither the folder's lock nor the socket can
    // be had at all (ErrorText says why).
    Result TryAcquire();
    // Gives the guard back (also done by the destructor). Safe to call more than once.
    void Release();
    bool IsHeld() const;
    // Why the last TryAcquire answered Failed: the system's reasons, for a message.
    QString ErrorText() const { return mError; }

private:
    QString mFolder;
    QString mName;
    int mFolderFd = -1;
    int mSocketFd = -1;
    QString mError;
};

} // namespace platform
