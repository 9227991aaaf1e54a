// Test driver around the cabinet extractor.
//   cabinet_driver extract CABINET FOLDER   exits with ExtractCabinet's result
//   cabinet_driver packed ZQM CABINET FOLDER
//                                           exits with 1 when the launcher's
//                                           extraction with the library packed
//                                           in ZQM succeeds (its copy lies in
//                                           FOLDER meanwhile)
//   cabinet_driver load                     exits with 1 when LoadLibraryA("CABINET")
//                                           loads, the unguarded search order
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "Bounded.h"
#include "CabinetExtractor.h"
#include "LauncherContext.h"
#include "Payload.h"

namespace {

int ExtractWithPacked(const char* packed, const char* cabinet, const char* folder)
{
    LauncherContext context;
    const std::size_t length = std::strlen(folder);
    if (length < 2 || !CopyBounded(context.workFolder, folder))
        return 100;
    context.workFolder[length - 1] = '\0';  // the working folder has no trailing backslash
    return ExtractWithPackedLibrary(context, packed, cabinet, folder) == Extraction::Done ? 1 : 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (__argc == 4 && std::strcmp(__argv[1], "extract") == 0)
        return ExtractCabinet(__argv[2], __argv[3]);
    if (__argc == 5 && std::strcmp(__argv[1], "packed") == 0)
        return ExtractWithPacked(__argv[2], __argv[3], __argv[4]);
    if (__argc == 2 && std::strcmp(__argv[1], "load") == 0)
        return LoadLibraryA("CABINET") ? 1 : 0;
    return 100;
}
