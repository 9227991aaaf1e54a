// Bench helper: replaces the product cabinet (resource "CABFILE" 132) of a
// copy of the package with another cabinet file, so that packages of several
// payload sizes come from one build. SwapCabinet PACKAGE CABINET; exit 0 on
// success.
#include <windows.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: SwapCabinet PACKAGE CABINET\n");
        return 2;
    }
    std::FILE* cabinet = std::fopen(argv[2], "rb");
    if (!cabinet)
        return 1;
    std::vector<char> bytes;
    char block[65536];
    for (size_t read; (read = std::fread(block, 1, sizeof(block), cabinet)) > 0;)
        bytes.insert(bytes.end(), block, block + read);
    std::fclose(cabinet);
    HANDLE update = BeginUpdateResourceA(argv[1], FALSE);
    if (!update)
        return 1;
    const WORD language = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    if (!UpdateResourceA(update, "CABFILE", MAKEINTRESOURCEA(132), language, bytes.data(),
                         static_cast<DWORD>(bytes.size()))) {
        EndUpdateResourceA(update, TRUE);
        return 1;
    }
    return EndUpdateResourceA(update, FALSE) ? 0 : 1;
}
