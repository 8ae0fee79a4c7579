#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// The guard that lets one copy of the program run per user: a lock file held while the program runs.
// A lock left behind by a copy that has ended (crashed or killed) is taken over; a running copy's lock
// never is, however long it has run.
class SingleInstance {
public:
    enum class Result { Acquired, HeldByOther, Failed };

    explicit SingleInstance(const QString& lockFilePath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Tries to take the guard without waiting.
    Result TryAcquire();
    // Gives the guard back (also done by the destructor). Safe to call more than once.
    void Release();
    bool IsHeld() const;
    QString FilePath() const { return mPath; }

private:
    QString mPath;
    std::unique_ptr<QLockFile> mLock;
};

} // namespace platform
