// Test driver around the cabinet extractor.
//   cabinet_driver extract CABINET FOLDER   exits with ExtractCabinet's result
//   cabinet_driver load                     exits with 1 when LoadLibraryA("CABINET")
//                                           loads, the unguarded search order
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "CabinetExtractor.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (__argc == 4 && std::strcmp(__argv[1], "extract") == 0)
        return ExtractCabinet(__argv[2], __argv[3]);
    if (__argc == 2 && std::strcmp(__argv[1], "load") == 0)
        return LoadLibraryA("CABINET") ? 1 : 0;
    return 100;
}
