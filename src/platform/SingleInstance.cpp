#include "platform/SingleInstance.h"

#include <QLockFile>

namespace platform {

SingleInstance::SingleInstance(const QString& lockFilePath)
    : mPath(lockFilePath), mLock(std::make_unique<QLockFile>(lockFilePath)) {
    // Stale time 0: the lock is judged by whether its owner process still runs, never by its age. The
    // default (30 s) would let a second copy in while the first is still running.
    mLock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    Release();
}

SingleInstance::Result SingleInstance::TryAcquire() {
    if (mLock->isLocked())
        return Result::Acquired;
    if (mLock->tryLock(0))
        return Result::Acquired;
    return mLock->error() == QLockFile::LockFailedError ? Result::HeldByOther : Result::Failed;
}

void SingleInstance::Release() {
    if (mLock && mLock->isLocked())
        mLock->unlock();
}

bool SingleInstance::IsHeld() const {
    return mLock && mLock->isLocked();
}

} // namespace platform
