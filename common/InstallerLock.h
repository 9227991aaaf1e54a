// One package or update at a time on the machine: both work in the same
// working folder (%TEMP%\QMInst) and install into the same folder.
#pragma once
#include <windows.h>

#include "Handle.h"

// Name of the machine-wide mutex, without the "Global\" prefix that NT 5.0
// and later get.
constexpr char kInstallerMutexName[] = "QuillMapper Installer";

// Takes the mutex for its lifetime, waiting without limit while another
// package or update holds it; a holder that ended without releasing it counts
// as gone. Where the mutex cannot be created or opened at all, the run goes on
// without it.
class InstallerLock {
public:
    InstallerLock();
    ~InstallerLock();
    InstallerLock(const InstallerLock&) = delete;
    InstallerLock& operator=(const InstallerLock&) = delete;

    bool Held() const { return held_; }

private:
    KernelHandle mutex_;
    bool held_;
};
