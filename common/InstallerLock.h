// One package or update at a time on the machine: both work in the same
// working folder (%TEMP%\QMInst) and install into the same folder.
#pragma once
#include <windows.h>

#include "Handle.h"

// Name of the machine-wide mutex, without the "Global\" prefix that NT 5.0
// and later get.
constexpr char kInstallerMutexName[] = "QuillMapper Installer";

// How long a {QUIET} run waits for another installation before it gives up
// with 1618, on which deployment services retry later. Interactive and
// {SILENT} runs wait without limit.
constexpr DWORD kQuietLockWaitMs = 60000;

// Takes the mutex for its lifetime, waiting at most waitMs while another
// package or update holds it; a holder that ended without releasing it counts
// as gone. Where the mutex cannot be created or opened at all, the run goes on
// without it.
class InstallerLock {
public:
    explicit InstallerLock(DWORD waitMs = INFINITE);
    ~InstallerLock();
    InstallerLock(const InstallerLock&) = delete;
    InstallerLock& operator=(const InstallerLock&) = delete;

    bool Held() const { return held_; }
    // Another installation held the lock for all of waitMs.
    bool TimedOut() const { return timedOut_; }

private:
    KernelHandle mutex_;
    bool held_;
    bool timedOut_;
};
