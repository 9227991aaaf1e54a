#include "InstallerLock.h"

#include "Bounded.h"
#include "Log.h"

namespace {

// Sessions (terminal services, fast user switching) exist from NT 5.0 on; a
// name with a backslash is refused where there are no namespaces.
bool HasNamespaces()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 5;
}

HANDLE OpenInstallerMutex()
{
    char name[64];
    if (!FormatBounded(name, sizeof(name), "%s%s", HasNamespaces() ? "Global\\" : "", kInstallerMutexName))
        return nullptr;
    if (HANDLE mutex = CreateMutexA(nullptr, FALSE, name))
        return mutex;
    // Created by another user, whose default security lets others only wait
    // for it and release it.
    return OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name);
}

}  // namespace

InstallerLock::InstallerLock(DWORD waitMs) : mutex_(OpenInstallerMutex()), held_(false), timedOut_(false)
{
    if (!mutex_) {
        LogSystemError("installer lock not available, going on without it", GetLastError());
        return;
    }
    DWORD waited = WaitForSingleObject(mutex_.Get(), 0);
    if (waited == WAIT_TIMEOUT) {
        LogText("another installation is running: waiting for the installer lock");
        waited = WaitForSingleObject(mutex_.Get(), waitMs);
    }
    timedOut_ = waited == WAIT_TIMEOUT;
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    LogText(held_ ? "installer lock taken" : "installer lock not taken");
}

InstallerLock::~InstallerLock()
{
    // Released before its handle closes with the holder.
    if (held_)
        ReleaseMutex(mutex_.Get());
}
