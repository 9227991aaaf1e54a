#include "InstallerLock.h"

#include "Bounded.h"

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

InstallerLock::InstallerLock() : mutex_(OpenInstallerMutex()), held_(false)
{
    if (!mutex_)
        return;
    const DWORD waited = WaitForSingleObject(mutex_.Get(), INFINITE);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

InstallerLock::~InstallerLock()
{
    // Released before its handle closes with the holder.
    if (held_)
        ReleaseMutex(mutex_.Get());
}
