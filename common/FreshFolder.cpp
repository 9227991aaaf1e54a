#include "FreshFolder.h"

#include <sddl.h>

#include "FolderTree.h"
#include "SystemLibrary.h"

namespace {

// A working folder left by an earlier run, or made by another program, goes
// whole, whatever its size; read-only files too; a file still in use gets a
// few attempts.
FolderTreeOptions StaleFolderDeletion()
{
    FolderTreeOptions options;
    options.fileAttempts = kWorkFolderAttempts;
    options.clearReadOnly = true;
    return options;
}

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

// The Administrators group's SID, freed through the bound FreeSid.
class AdministratorsSid {
public:
    AdministratorsSid(AllocateSidCall allocate, FreeSidCall free) : sid_(nullptr), free_(free)
    {
        SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
        if (!allocate(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &sid_))
            sid_ = nullptr;
    }
    ~AdministratorsSid()
    {
        if (sid_)
            free_(sid_);
    }
    AdministratorsSid(const AdministratorsSid&) = delete;
    AdministratorsSid& operator=(const AdministratorsSid&) = delete;

    PSID Get() const { return sid_; }

private:
    PSID sid_;
    FreeSidCall free_;
};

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
    const AdministratorsSid administrators(allocateSid, freeSid);
    BOOL member = FALSE;
    return administrators.Get() && checkMembership(nullptr, administrators.Get(), &member) && member;
}

}  // namespace

LocalMemory AdminOnlyFolderDescriptor()
{
    HMODULE security = GetModuleHandleA("advapi32.dll");
    if (!security || !RunsAsAdministrator(security))
        return LocalMemory();
    const auto convert =
        LibraryEntry<ConvertDescriptorCall>(security, "ConvertStringSecurityDescriptorToSecurityDescriptorA");
    if (!convert)
        return LocalMemory();
    for (const char* text : kAdminOnlyDescriptors) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (convert(text, SDDL_REVISION_1, &descriptor, nullptr))
            return LocalMemory(descriptor);
    }
    return LocalMemory();
}

DWORD MakeFreshFolder(const char* folder)
{
    // What cannot be removed shows as the creation's failure below.
    DeleteFolderTree(folder, StaleFolderDeletion());
    const LocalMemory descriptor = AdminOnlyFolderDescriptor();
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.Get(), FALSE};
    if (CreateDirectoryA(folder, descriptor ? &attributes : nullptr))
        return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    return error ? error : ERROR_CANNOT_MAKE;
}
