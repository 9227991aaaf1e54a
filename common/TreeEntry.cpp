#include "TreeEntry.h"

#include "SystemLibrary.h"

namespace {

using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
using SetInformationFunction = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

// Both exist from Vista on: bound by name so that older systems still start.
struct HandleCalls {
    FinalPathFunction finalPath;
    SetInformationFunction setInformation;
};

const HandleCalls& Calls()
{
    static HandleCalls calls = [] {
        HandleCalls bound = {};
        if (HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
            bound.finalPath = LibraryEntry<FinalPathFunction>(kernel, "GetFinalPathNameByHandleA");
            bound.setInformation = LibraryEntry<SetInformationFunction>(kernel, "SetFileInformationByHandle");
        }
        return bound;
    }();
    return calls;
}

bool IsGoneError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

bool CanCheckFinalPaths()
{
    return Calls().finalPath && Calls().setInformation;
}

EntryState OpenOwnEntry(const char* path, const char* expectedFinal, FileHandle* handle,
                        char (&finalPath)[kFinalPathSize])
{
    handle->Reset(CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!*handle)
        return IsGoneError(GetLastError()) ? EntryState::Gone : EntryState::Busy;
    const DWORD length = Calls().finalPath(handle->Get(), finalPath, kFinalPathSize, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= static_cast<DWORD>(kFinalPathSize)) {
        handle->Reset();
        return EntryState::Foreign;
    }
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
    Calls().setInformation(handle, FileBasicInfo, &basic, sizeof(basic));
}

bool MarkForDeletion(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return Calls().setInformation(handle, FileDispositionInfo, &disposition, sizeof(disposition)) != 0;
}
