#include "FreshFolder.h"

#include <sddl.h>

#include "FolderTree.h"
#include "SystemLibrary.h"

namespace {

// A working folder left by an earlier run, or made by another program, goes
// whole, whatever its size; a file still in use gets a few attempts.
constexpr int kStaleFolderDeleteAttempts = 10;
constexpr unsigned kStaleFolderRetryPauseMs = 50;
constexpr FolderTreeOptions kStaleFolderDeletion = {
    kStaleFolderDeleteAttempts, 1, kStaleFolderRetryPauseMs, 0, false, true, nullptr,
};

// Full control for SYSTEM and Administrators, read and execute for the owner
// (OWNER RIGHTS, known from Vista on; without it the creator would keep the
// right to change the permissions), nothing inherited from the temporary
// folder; the entries pass to everything made inside.
constexpr const char* kAdminOnlyDescriptors[] = {
    "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;OW)",
    "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
};

using ConvertDescriptorCall = BOOL(WINAPI*)(LPCSTR, DWORD, PSECURITY_DESCRIPTOR*, PULONG);
using CheckMembershipCall = BOOL(WINAPI*)(HANDLE, PSID, PBOOL);
using AllocateSidCall = BOOL(WINAPI*)(PSID_IDENTIFIER_AUTHORITY, BYTE, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                      DWORD, DWORD, PSID*);
using FreeSidCall = PVOID(WINAPI*)(PSID);

// Whether the process token holds the Administrators group, enabled. False on
// Windows 95 to Me and where advapi32 lacks the calls (NT 4.0).
bool RunsAsAdministrator(HMODULE security)
{
    if (GetVersion() & 0x80000000)
        return false;
    const auto allocateSid = LibraryEntry<AllocateSidCall>(security, "AllocateAndInitializeSid");
    const auto freeSid = LibraryEntry<FreeSidCall>(security, "FreeSid");
    const auto checkMembership = LibraryEntry<CheckMembershipCall>(security, "CheckTokenMembership");
    if (!allocateSid || !freeSid || !checkMembership)
        return false;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!allocateSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                     &administrators))
        return false;
    BOOL member = FALSE;
    const bool isMember = checkMembership(nullptr, administrators, &member) && member;
    freeSid(administrators);
    return isMember;
}

}  // namespace

PSECURITY_DESCRIPTOR AdminOnlyFolderDescriptor()
{
    HMODULE security = GetModuleHandleA("advapi32.dll");
    if (!security || !RunsAsAdministrator(security))
        return nullptr;
    const auto convert =
        LibraryEntry<ConvertDescriptorCall>(security, "ConvertStringSecurityDescriptorToSecurityDescriptorA");
    if (!convert)
        return nullptr;
    for (const char* text : kAdminOnlyDescriptors) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (convert(text, SDDL_REVISION_1, &descriptor, nullptr))
            return descriptor;
    }
    return nullptr;
}

DWORD MakeFreshFolder(const char* folder)
{
    // What cannot be removed shows as the creation's failure below.
    DeleteFolderTree(folder, kStaleFolderDeletion);
    PSECURITY_DESCRIPTOR descriptor = AdminOnlyFolderDescriptor();
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
    const BOOL created = CreateDirectoryA(folder, descriptor ? &attributes : nullptr);
    // Taken before LocalFree can change it.
    const DWORD error = created ? ERROR_SUCCESS : GetLastError();
    if (descriptor)
        LocalFree(descriptor);
    if (created)
        return ERROR_SUCCESS;
    return error ? error : ERROR_CANNOT_MAKE;
}
