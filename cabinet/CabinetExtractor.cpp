// Drives the platform's cabinet library (or one the caller names by its path)
// through its FDI interface. The library is loaded and bound for every
// extraction and released when its context is destroyed; the file callbacks
// pass straight through to the C runtime, and the notifications find the
// destination folder in the copy's user value.
#include "CabinetExtractor.h"

#include <windows.h>
#include <fcntl.h>
#include <fdi.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Bounded.h"
#include "ExtractionPaths.h"
#include "Handle.h"
#include "Report.h"
#include "SystemLibrary.h"

namespace {

using FdiCreateEntry = HFDI(DIAMONDAPI*)(PFNALLOC, PFNFREE, PFNOPEN, PFNREAD, PFNWRITE, PFNCLOSE, PFNSEEK,
                                         int, PERF);
using FdiCopyEntry = BOOL(DIAMONDAPI*)(HFDI, char*, char*, int, PFNFDINOTIFY, PFNFDIDECRYPT, void*);
using FdiIsCabinetEntry = BOOL(DIAMONDAPI*)(HFDI, INT_PTR, PFDICABINETINFO);
using FdiDestroyEntry = BOOL(DIAMONDAPI*)(HFDI);

constexpr int kOpenCabinet = _O_BINARY | _O_SEQUENTIAL | _O_RDONLY;
// Truncation, so that a file left longer by an earlier run ends up exactly
// as stored in the cabinet.
constexpr int kOpenTarget = _O_BINARY | _O_CREAT | _O_TRUNC | _O_SEQUENTIAL | _O_WRONLY;
constexpr int kTargetPermissions = _S_IREAD | _S_IWRITE;
// Read-only, hidden, system and archive; other stored bits mean nothing here.
constexpr USHORT kKeptAttributes = 0x27;

FNALLOC(FdiAlloc) { return std::malloc(cb); }
FNFREE(FdiFree) { std::free(pv); }
FNOPEN(FdiOpen) { return _open(pszFile, oflag, pmode); }
FNREAD(FdiRead) { return _read(static_cast<int>(hf), pv, cb); }
FNWRITE(FdiWrite) { return _write(static_cast<int>(hf), pv, cb); }
FNCLOSE(FdiClose) { return _close(static_cast<int>(hf)); }
FNSEEK(FdiSeek) { return _lseek(static_cast<int>(hf), dist, seektype); }

// The cabinet library and its four entry points, bound for one extraction
// and gone with it.
struct FdiLibrary {
    Library module;
    FdiCreateEntry create = nullptr;
    FdiCopyEntry copy = nullptr;
    FdiIsCabinetEntry isCabinet = nullptr;
    FdiDestroyEntry destroy = nullptr;
};

// Loads the library (from the system folder, or the one at libraryPath) and
// binds it; false when it does not load or lacks an entry point.
bool BindFdi(FdiLibrary& fdi, const char* libraryPath)
{
    fdi.module.Reset(libraryPath ? LoadLibraryA(libraryPath) : LoadSystemLibrary("CABINET"));
    return fdi.module && BindEntry(fdi.module.Get(), "FDICreate", &fdi.create) &&
           BindEntry(fdi.module.Get(), "FDICopy", &fdi.copy) &&
           BindEntry(fdi.module.Get(), "FDIIsCabinet", &fdi.isCabinet) &&
           BindEntry(fdi.module.Get(), "FDIDestroy", &fdi.destroy);
}

// A decompression context of a bound library, destroyed on every path. The
// library goes with it only when the destruction succeeded: a context the
// library could not destroy may still run its code, so it stays loaded.
class FdiContext {
public:
    FdiContext(FdiLibrary& fdi, PERF error)
        : fdi_(fdi),
          context_(fdi.create(FdiAlloc, FdiFree, FdiOpen, FdiRead, FdiWrite, FdiClose, FdiSeek, cpu80386, error))
    {
    }
    ~FdiContext() { Destroy(); }
    FdiContext(const FdiContext&) = delete;
    FdiContext& operator=(const FdiContext&) = delete;

    HFDI Get() const { return context_; }
    explicit operator bool() const { return context_ != nullptr; }

    // Destroys the context; true when the library did.
    bool Destroy()
    {
        if (!context_)
            return false;
        const BOOL destroyed = fdi_.destroy(context_);
        context_ = nullptr;
        if (destroyed == 1)
            fdi_.module.Reset();
        else
            fdi_.module.Release();
        return destroyed == 1;
    }

private:
    FdiLibrary& fdi_;
    HFDI context_;
};

// Whether the file at cabinetPath opens and is a cabinet; the FDI interface
// opens it again itself for the copy.
bool IsCabinetFile(const FdiLibrary& fdi, HFDI context, const char* cabinetPath)
{
    const INT_PTR descriptor = FdiOpen(const_cast<char*>(cabinetPath), kOpenCabinet, 0);
    if (descriptor == -1)
        return false;
    FDICABINETINFO information;
    const bool isCabinet = fdi.isCabinet(context, descriptor, &information);
    FdiClose(descriptor);
    return isCabinet;
}

// The destination folder, handed to every notification by the copy.
const char* DestinationOf(const FDINOTIFICATION* record)
{
    return static_cast<const char*>(record->pv);
}

// Descriptor for the data of the file named in record, or -1 to fail the copy.
INT_PTR OpenTarget(const FDINOTIFICATION* record)
{
    char target[kCabinetTextSize];
    // The update cabinet comes over plain HTTP: a tampered name must not
    // reach outside the destination folder.
    if (!ComposeTargetPath(target, DestinationOf(record), record->psz1))
        return -1;
    // One level only: a file two folders deep needs the upper one to exist.
    char folder[kCabinetTextSize];
    CopyBounded(folder, target);
    CutToParentFolder(folder);
    CreateDirectoryA(folder, nullptr);
    return FdiOpen(target, kOpenTarget, kTargetPermissions);
}

// Stored MS-DOS time, taken as local time, as creation and last-write time.
void StampFileTime(const char* target, USHORT date, USHORT time)
{
    FileHandle file(CreateFileA(target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    FILETIME local;
    FILETIME utc;
    if (DosDateTimeToFileTime(date, time, &local) == 1 && LocalFileTimeToFileTime(&local, &utc) == 1)
        SetFileTime(file.Get(), &utc, nullptr, &utc);
}

// The data of the file named in record is complete: close it, then give it
// its stored time and attributes.
INT_PTR FinishTarget(const FDINOTIFICATION* record)
{
    char target[kCabinetTextSize];
    const bool composed = ComposeTargetPath(target, DestinationOf(record), record->psz1);
    FdiClose(record->hf);
    // The same name was accepted when the file was opened; never touch
    // another file should that ever differ.
    if (!composed)
        return 0;
    StampFileTime(target, record->date, record->time);
    SetFileAttributesA(target, record->attribs & kKeptAttributes);
    return 1;
}

FNFDINOTIFY(FdiNotify)
{
    switch (fdint) {
    case fdintCOPY_FILE:
        return OpenTarget(pfdin);
    case fdintCLOSE_FILE_INFO:
        return FinishTarget(pfdin);
    default:
        return 0;
    }
}

// What a library reports when it cannot read the cabinet's format at all.
bool IsUnreadable(int code)
{
    return code == FDIERROR_CORRUPT_CABINET || code == FDIERROR_BAD_COMPR_TYPE;
}

// The line goes out in every case, the box only when no retry follows.
void ReportCopyFailure(int code, bool showBox)
{
    // Formatted by the bounded helper and written unformatted, so that the
    // program carries no printf of its own (see common/Bounded.cpp).
    char line[128];
    if (FormatBounded(line, sizeof(line), "FDICopy() failed: code %d [%s]\n", code, FdiErrorText(code)))
        std::fputs(line, stdout);
    // The program may end without the runtime's exit flush.
    std::fflush(stdout);
    if (showBox)
        ShowMessage("ERROR FDI", "ERROR");
}

// The folder must end with a backslash, so that every composed path lies
// inside it, and fit its buffer whole.
bool SetDestinationFolder(char (&destination)[kCabinetTextSize], const char* folder)
{
    const std::size_t length = std::strlen(folder);
    if (length == 0 || folder[length - 1] != '\\')
        return false;
    return CopyBounded(destination, folder);
}

}  // namespace

Extraction ExtractCabinetWith(const char* cabinetPath, const char* destinationFolder,
                              const ExtractionOptions& options)
{
    char destination[kCabinetTextSize];
    if (!SetDestinationFolder(destination, destinationFolder))
        return Extraction::Failed;
    FdiLibrary fdi;
    ERF error = {};
    if (!BindFdi(fdi, options.libraryPath)) {
        ShowMessage("ERROR", "ERROR NOT CAB");
        return Extraction::Failed;
    }
    FdiContext context(fdi, &error);
    if (!context) {
        ShowMessage("ERROR", "ERROR NOT CAB");
        return Extraction::Failed;
    }
    char name[kCabinetTextSize];
    char folder[kCabinetTextSize];
    if (!IsCabinetFile(fdi, context.Get(), cabinetPath) || !SplitCabinetPath(cabinetPath, name, folder))
        return Extraction::Failed;
    if (fdi.copy(context.Get(), name, folder, 0, FdiNotify, nullptr, destination) == 1)
        return context.Destroy() ? Extraction::Done : Extraction::Failed;
    const bool retry = options.retryUnreadable && IsUnreadable(error.erfOper);
    ReportCopyFailure(error.erfOper, !retry);
    return retry ? Extraction::Unreadable : Extraction::Failed;
}

int ExtractCabinet(const char* cabinetPath, const char* destinationFolder)
{
    const ExtractionOptions platformLibrary = {nullptr, false};
    return ExtractCabinetWith(cabinetPath, destinationFolder, platformLibrary) == Extraction::Done ? 1 : 0;
}
