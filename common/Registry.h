// Reading the registry the same way everywhere: text values into fixed
// buffers, and the predefined keys the programs' registry tables name.
#pragma once
#include <windows.h>

// Which values a read accepts.
enum class RegistryType {
    Any,     // whatever the value's type, its bytes read as text
    String,  // REG_SZ only
};

// Reads the value name (null: the key's default value) of the open key into
// text (size bytes) as a text of at most size - 1 characters, always
// NUL-terminated, whether or not it was stored with its NUL; the text ends at
// its first NUL. True when read; false, with text empty, when the value is
// missing, longer, or not of the type asked for. "Not found" is no error:
// nothing is reported.
bool ReadRegistryText(HKEY key, const char* name, char* text, DWORD size, RegistryType type = RegistryType::Any);

template <DWORD N>
bool ReadRegistryText(HKEY key, const char* name, char (&text)[N], RegistryType type = RegistryType::Any)
{
    return ReadRegistryText(key, name, text, N, type);
}

// The predefined keys the registry tables of the installation name.
enum class RegistryRoot : unsigned char { Classes, CurrentUser, LocalMachine };

HKEY RootKey(RegistryRoot root);
