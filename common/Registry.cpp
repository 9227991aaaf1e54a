/*
 * Reads text values so that a value fits only with its NUL. For size 8, "abcdefgh" stored without
 * a NUL fills all 8 bytes with text[7] = 'h' and is refused; "abcdefg" stored with its NUL fits.
 */
#include "Registry.h"

bool ReadRegistryText(HKEY key, const char* name, char* text, DWORD size, RegistryType type)
{
    if (size == 0)
        return false;
    DWORD stored = REG_NONE;
    DWORD length = size;
    const bool read = RegQueryValueExA(key, name, nullptr, &stored, reinterpret_cast<BYTE*>(text), &length) ==
                      ERROR_SUCCESS;
    // A value that fills the whole buffer without its NUL does not fit.
    const bool fits = read && (length < size || text[size - 1] == '\0');
    if (!fits || (type == RegistryType::String && stored != REG_SZ)) {
        text[0] = '\0';
        return false;
    }
    text[length < size ? length : size - 1] = '\0';
    return true;
}

HKEY RootKey(RegistryRoot root)
{
    if (root == RegistryRoot::Classes)
        return HKEY_CLASSES_ROOT;
    // Any root other than Classes and CurrentUser maps to HKEY_LOCAL_MACHINE.
    return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}
