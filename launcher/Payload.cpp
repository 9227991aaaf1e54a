#include "Payload.h"

#include <zlib.h>

#include <memory>
#include <new>

#include "Bounded.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "LauncherContext.h"
#include "Log.h"
#include "OwnedText.h"
#include "PackedFile.h"
#include "Report.h"
#include "StopRun.h"
#include "SystemFolder.h"
#include "SystemLibrary.h"

namespace {

// The copy that replaces a platform library which cannot read the cabinet:
// another name, so that it never stands for the loaded platform library.
const char kRetryLibraryFileName[] = "QMCab.dll";

using Bytes = std::unique_ptr<unsigned char[]>;

HANDLE OpenForReadWrite(const char* fileName, DWORD disposition)
{
    return CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads exactly count bytes; a file that ends early is a damaged one.
void ReadPacked(const FileHandle& file, void* buffer, DWORD count)
{
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, count, &read, nullptr))
        StopWithSystemError(GetLastError());
    if (read != count)
        StopWithMessage(kExitPayloadFailed, "Extraction Error", "Corrupted File");
}

Bytes NewBytes(DWORD count)
{
    Bytes block(new (std::nothrow) unsigned char[count ? count : 1]);
    if (!block)
        StopWithSystemError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

// Reads the packed file and unpacks its stream; *length receives the number
// of bytes produced.
Bytes UnpackLibrary(const char* packedFileName, uLongf* length)
{
    FileHandle packed(OpenForReadWrite(packedFileName, OPEN_EXISTING));
    if (!packed)
        StopUnlessAlreadyExists();
    const DWORD total = GetFileSize(packed.Get(), nullptr);
    unsigned char headerBytes[kPackedHeaderSize] = {};
    if (total >= sizeof(headerBytes))
        ReadPacked(packed, headerBytes, sizeof(headerBytes));
    PackedFileHeader header;
    if (!ReadPackedFileHeader(headerBytes, total, &header))
        StopWithMessage(kExitPayloadFailed, "Extraction Error", "Corrupted File");
    Bytes stream = NewBytes(header.streamSize);
    ReadPacked(packed, stream.get(), header.streamSize);
    Bytes library = NewBytes(header.unpackedSize);
    *length = header.unpackedSize;
    if (uncompress(library.get(), length, stream.get(), header.streamSize) != Z_OK)
        StopWithMessage(kExitPayloadFailed, "Extraction Error", "Corrupted File");
    return library;
}

// Writes the working-folder copy; a copy that already exists is left as is.
void WriteWorkingCopy(const char* fileName, const unsigned char* library, DWORD length)
{
    FileHandle copy(OpenForReadWrite(fileName, CREATE_NEW));
    if (!copy) {
        StopUnlessAlreadyExists();
        return;
    }
    DWORD written = 0;
    if (!WriteFile(copy.Get(), library, length, &written, nullptr))
        StopUnlessAlreadyExists();
}

}  // namespace

void WriteResourceFile(LauncherContext&, const char* type, WORD id, const char* fileName)
{
    DWORD length = 0;
    const OwnedText data = LoadResourceText(type, id, nullptr, &length);
    // A package without its payload has nothing to install.
    if (!data)
        StopWithSystemError(GetLastError());
    FileHandle file(OpenForReadWrite(fileName, CREATE_ALWAYS));
    if (!file)
        StopUnlessAlreadyExists();
    DWORD written = 0;
    if (!WriteFile(file.Get(), data.Get(), length, &written, nullptr))
        StopUnlessAlreadyExists();
    LogFormat("wrote %s (%lu bytes)", fileName, length);
}

void InstallCabinetLibrary(LauncherContext&, const char* packedFileName)
{
    // Only the system folder counts: a Cabinet.dll planted beside the package
    // or in the current folder must never be run. A library that loads stays
    // loaded for the rest of the run.
    if (LoadSystemLibrary("CABINET")) {
        LogText("the platform's cabinet library loads");
        return;
    }
    uLongf length = 0;
    Bytes library = UnpackLibrary(packedFileName, &length);
    WriteWorkingCopy(kCabinetLibraryFile, library.get(), length);
    library.reset();
    // A library of that name already there is never replaced.
    const DWORD copyError = CopyToSystemFolder(kCabinetLibraryFile, ExistingFile::Keep);
    if (copyError != ERROR_SUCCESS)
        StopWithSystemError(copyError);
    LogText("the packed cabinet library is in the system folder");
    if (!DeleteFileA(kCabinetLibraryFile))
        ShowSystemError("Clean Up Error", GetLastError());
}

Extraction ExtractWithPackedLibrary(LauncherContext& context, const char* packedFileName, const char* cabinetName,
                                    const char* destination)
{
    char libraryPath[kPathSize];
    // By its full path: the library search no longer looks in this folder.
    if (!FormatBounded(libraryPath, sizeof(libraryPath), "%s\\%s", context.workFolder, kRetryLibraryFileName))
        StopWithSystemError(ERROR_FILENAME_EXCED_RANGE);
    {
        uLongf length = 0;
        Bytes library = UnpackLibrary(packedFileName, &length);
        WriteWorkingCopy(libraryPath, library.get(), length);
    }
    const ExtractionOptions packedLibrary = {libraryPath, false};
    const Extraction result = ExtractCabinetWith(cabinetName, destination, packedLibrary);
    // The setup program copies the whole working folder into the product's.
    if (!DeleteFileA(libraryPath))
        ShowSystemError("Clean Up Error", GetLastError());
    return result;
}
