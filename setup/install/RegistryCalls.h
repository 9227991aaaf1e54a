// The registry calls through which the product registration writes, as a
// table of function pointers that defaults to the real API. A test may point
// an entry at a fake to produce a refusal the platform will not give, and
// must restore it.
#pragma once
#include <windows.h>

struct RegistryCalls {
    LONG(WINAPI* openKey)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
    LONG(WINAPI* createKey)(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY, LPDWORD);
    LONG(WINAPI* setValue)(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD);
    LONG(WINAPI* closeKey)(HKEY);
};

extern RegistryCalls registryCalls;
