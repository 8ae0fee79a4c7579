#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

// A memory file system of 64 KiB mounted over `folder` (which must exist) while it lives, owner-only at
// its root: a real disk that a test can fill or make read-only. Mounting needs root; where it fails,
// mounted() is false and the test skips itself.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& folder) : mPoint(QFile::encodeName(folder)) {
        mMounted = ::mount("tmpfs", mPoint.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~SmallFileSystem() {
        if (mMounted)
            ::umount2(mPoint.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mMounted; }
    // Every block taken by a file `fillerName` at its root; true when the disk is full.
    bool Fill(const QString& fillerName) const {
        QFile filler(QFile::decodeName(mPoint) + QLatin1Char('/') + fillerName);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) {
        }
        return filler.error() != QFileDevice::NoError;
    }
    // The file system becomes read-only, as a disk the system remounts after an error; true when it did.
    bool MakeReadOnly() const {
        return ::mount(nullptr, mPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray mPoint;
    bool mMounted = false;
};

// Runs `write` in a child process that the system ends (SIGXFSZ) as soon as a write takes a file past 10
// bytes: a program ended in the middle of writing. True when the child was ended that way.
inline bool EndedMidWrite(const std::function<void()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        write();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGXFSZ;
}

} // namespace testenv
