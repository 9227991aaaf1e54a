/*
 * Deletes an entry through one handle. OpenOwnEntry opens the entry itself, not a link's target,
 * and checks its final path; ClearReadOnlyThrough and MarkForDeletion then act on that handle. The
 * two Vista calls are bound from kernel32 into treeHandleCalls during static initialisation. All
 * three functions call them unchecked, so they need CanCheckFinalPaths to hold.
 */
#include "TreeEntry.h"

#include "SystemLibrary.h"

namespace {

TreeHandleCalls KernelHandleCalls()
{
    TreeHandleCalls calls = {};
    if (HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
        BindEntry(kernel, "GetFinalPathNameByHandleA", &calls.finalPath);
        BindEntry(kernel, "SetFileInformationByHandle", &calls.setInformation);
    }
    return calls;
}

bool IsGoneError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

TreeHandleCalls treeHandleCalls = KernelHandleCalls();

bool CanCheckFinalPaths()
{
    return treeHandleCalls.finalPath && treeHandleCalls.setInformation;
}

EntryState OpenOwnEntry(const char* path, const char* expectedFinal, FileHandle* handle,
                        char (&finalPath)[kFinalPathSize])
{
    // BACKUP_SEMANTICS lets folders open and OPEN_REPARSE_POINT opens a link as itself; full
    // sharing lets the open succeed beside other handles.
    handle->Reset(CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // Any other failure, such as a sharing violation or denied access, counts as Busy.
    if (!*handle)
        return IsGoneError(GetLastError()) ? EntryState::Gone : EntryState::Busy;
    const DWORD length = treeHandleCalls.finalPath(handle->Get(), finalPath, kFinalPathSize, FILE_NAME_NORMALIZED);
    // A length at or above the buffer size is the size needed, so the path did not fit.
    if (length == 0 || length >= static_cast<DWORD>(kFinalPathSize)) {
        handle->Reset();
        return EntryState::Foreign;
    }
    // Compared without regard to case, as the platform's paths are.
    if (expectedFinal && lstrcmpiA(finalPath, expectedFinal) != 0) {
        handle->Reset();
        return EntryState::Foreign;
    }
    return EntryState::Opened;
}

void ClearReadOnlyThrough(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return;
    FILE_BASIC_INFO basic = {};
    // Zero times keep the times as they are; attributes of 0 would too.
    basic.FileAttributes = info.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    treeHandleCalls.setInformation(handle, FileBasicInfo, &basic, sizeof(basic));
}

bool MarkForDeletion(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return treeHandleCalls.setInformation(handle, FileDispositionInfo, &disposition, sizeof(disposition)) != 0;
}
