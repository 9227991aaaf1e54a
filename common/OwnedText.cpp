/*
 * Copies texts into blocks of their own with a NUL added: resource bytes, which carry no NUL of
 * their own, and C strings. Memory failure leaves the holder empty with ERROR_NOT_ENOUGH_MEMORY.
 */
#include "OwnedText.h"

#include <cstring>
#include <new>

namespace {

// A block of size + 1 bytes holding bytes and a NUL.
OwnedText CopyBytes(const void* bytes, DWORD size)
{
    OwnedText copy(new (std::nothrow) char[size + 1]);
    if (!copy) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return copy;
    }
    std::memcpy(copy.Get(), bytes, size);
    copy.Get()[size] = '\0';
    return copy;
}

}  // namespace

OwnedText LoadResourceText(const char* type, WORD id, HMODULE module, DWORD* length)
{
    if (length)
        *length = 0;
    // Null means the running program's own module.
    if (!module)
        module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found)
        return OwnedText();
    const DWORD size = SizeofResource(module, found);
    const void* bytes = LockResource(LoadResource(module, found));
    if (!bytes)
        return OwnedText();
    OwnedText copy = CopyBytes(bytes, size);
    // On any failure *length stays at the 0 set above.
    if (copy && length)
        *length = size;
    return copy;
}

OwnedText CopyText(const char* text)
{
    return CopyBytes(text, static_cast<DWORD>(std::strlen(text)));
}
