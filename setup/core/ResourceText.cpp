/*
 * Copies a custom resource out of a module into a caller-owned block, with one extra byte for the
 * NUL.
 */
#include "ResourceText.h"

#include <new>

int LoadResourceText(const char* type, int id, char** text, HMODULE module)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found)
        return 0;
    const DWORD size = SizeofResource(module, found);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    char* copy = new (std::nothrow) char[size + 1];
    if (!copy)
        return 0;
    if (bytes)
        CopyMemory(copy, bytes, size);
    // When the resource cannot be locked, the block holds just the empty string.
    copy[bytes ? size : 0] = '\0';
    *text = copy;
    return 1;
}
