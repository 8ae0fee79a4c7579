#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testenv {

// Makes this process's writes fail as on a full disk while it lives: a write that would take a file past
// `bytes` fails with EFBIG (the signal that would end the process is ignored), so no file can grow beyond
// that size. The former limit and signal handling come back when it ends.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        mHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mFormer);
        rlimit limit = mFormer;
        limit.rlim_cur = bytes;
        mActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &mFormer);
        std::signal(SIGXFSZ, mHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // False when the limit could not be set (the test then proves nothing).
    bool active() const { return mActive; }

private:
    rlimit mFormer{};
    void (*mHandler)(int) = SIG_DFL;
    bool mActive = false;
};

} // namespace testenv
