/*
 * Tells whether a process runs an image of a given file name. Toolhelp32 is tried first; psapi is
 * used only when that answers Unknown. Both are bound by name at run time, so the program still
 * loads where either is absent. MatchWindowImage leads from a window to its process id and then
 * takes the same path.
 */
#include "ProcessImage.h"

#include <tlhelp32.h>

#include <cstring>

#include "Handle.h"
#include "SystemLibrary.h"

namespace {

using CreateSnapshotCall = HANDLE(WINAPI*)(DWORD, DWORD);
using ProcessWalkCall = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
using ModuleFileNameCall = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);

// Windows 95 gives the full path of the image, NT the bare name.
bool SameFileName(const char* path, const char* imageName)
{
    const char* slash = std::strrchr(path, '\\');
    // For example, "C:\QM\QMv30.exe" against "qmv30.exe" compares "QMv30.exe" and matches, since
    // case is ignored.
    return lstrcmpiA(slash ? slash + 1 : path, imageName) == 0;
}

// Toolhelp32 (Windows 95 and 2000 onwards); Unknown where kernel32 lacks it.
ImageMatch MatchBySnapshot(DWORD processId, const char* imageName)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel)
        return ImageMatch::Unknown;
    const auto createSnapshot = LibraryEntry<CreateSnapshotCall>(kernel, "CreateToolhelp32Snapshot");
    const auto first = LibraryEntry<ProcessWalkCall>(kernel, "Process32First");
    const auto next = LibraryEntry<ProcessWalkCall>(kernel, "Process32Next");
    if (!createSnapshot || !first || !next)
        return ImageMatch::Unknown;
    FileHandle snapshot(createSnapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return ImageMatch::Unknown;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof(entry);
    for (BOOL more = first(snapshot.Get(), &entry); more; more = next(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == processId)
            return SameFileName(entry.szExeFile, imageName) ? ImageMatch::Matches : ImageMatch::Differs;
    }
    // A walk that ends without finding processId means the process no longer exists.
    return ImageMatch::Differs;
}

// psapi (Windows NT 4.0); Unknown where it is missing or the process cannot
// be read.
ImageMatch MatchByModuleName(DWORD processId, const char* imageName)
{
    Library psapi(LoadSystemLibrary("psapi.dll"));
    if (!psapi)
        return ImageMatch::Unknown;
    const auto moduleFileName = LibraryEntry<ModuleFileNameCall>(psapi.Get(), "GetModuleFileNameExA");
    if (!moduleFileName)
        return ImageMatch::Unknown;
    KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process)
        return ImageMatch::Unknown;
    char path[MAX_PATH];
    // With a null module, GetModuleFileNameExA gives the process's main executable.
    const DWORD length = moduleFileName(process.Get(), nullptr, path, sizeof(path));
    // A length that reaches the buffer size means the path was cut, so it cannot be compared.
    if (length == 0 || length >= sizeof(path))
        return ImageMatch::Unknown;
    return SameFileName(path, imageName) ? ImageMatch::Matches : ImageMatch::Differs;
}

}  // namespace

ImageMatch MatchProcessImage(DWORD processId, const char* imageName)
{
    const ImageMatch bySnapshot = MatchBySnapshot(processId, imageName);
    return bySnapshot != ImageMatch::Unknown ? bySnapshot : MatchByModuleName(processId, imageName);
}

ImageMatch MatchWindowImage(HWND window, const char* imageName)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Process id 0 means GetWindowThreadProcessId found no window.
    return processId ? MatchProcessImage(processId, imageName) : ImageMatch::Differs;
}
