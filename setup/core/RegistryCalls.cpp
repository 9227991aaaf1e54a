/*
 * Defaults each registry table entry to the real ANSI registry function.
 */
#include "RegistryCalls.h"

RegistryCalls registryCalls = {
    RegOpenKeyExA, RegCreateKeyExA, RegSetValueExA, RegCloseKey, RegDeleteKeyA, RegDeleteValueA,
};
