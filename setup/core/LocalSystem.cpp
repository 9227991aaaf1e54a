#include "LocalSystem.h"

#include "Handle.h"

namespace {

bool TokenUserIsLocalSystem()
{
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened))
        return false;
    const KernelHandle token(opened);
    // A TOKEN_USER with its SID; a SID has at most 15 sub-authorities.
    DWORD buffer[64];
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenUser, buffer, sizeof(buffer), &size))
        return false;
    SID_IDENTIFIER_AUTHORITY ntAuthority = {SECURITY_NT_AUTHORITY};
    PSID localSystem = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &localSystem))
        return false;
    const bool same = EqualSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, localSystem) != FALSE;
    FreeSid(localSystem);
    return same;
}

}  // namespace

AccountCalls accountCalls = {TokenUserIsLocalSystem};

bool RunsAsLocalSystem()
{
    return accountCalls.runsAsLocalSystem();
}

ShortcutFolders RunShortcutFolders()
{
    return RunsAsLocalSystem() ? kAllUsersShortcutFolders : kUserShortcutFolders;
}
