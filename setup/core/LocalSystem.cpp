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
    // S-1-5-18, built in place: one sub-authority, nothing to free.
    DWORD localSystem[4];
    SID_IDENTIFIER_AUTHORITY ntAuthority = {SECURITY_NT_AUTHORITY};
    if (!InitializeSid(localSystem, &ntAuthority, 1))
        return false;
    *GetSidSubAuthority(localSystem, 0) = SECURITY_LOCAL_SYSTEM_RID;
    return EqualSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, localSystem) != FALSE;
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
