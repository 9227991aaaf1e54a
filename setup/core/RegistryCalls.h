// The registry calls through which the product registration writes and the
// uninstall removes, as a table of function pointers that defaults to the
// real API, and a key holder that opens, creates and closes through it. A test
// may point an entry at a fake to produce a refusal the platform will not
// give, or to record the calls made, and must restore it.
#pragma once
#include <windows.h>

struct RegistryCalls {
    LONG(WINAPI* openKey)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
    LONG(WINAPI* createKey)(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY, LPDWORD);
    LONG(WINAPI* setValue)(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD);
    LONG(WINAPI* closeKey)(HKEY);
    LONG(WINAPI* deleteKey)(HKEY, LPCSTR);
    LONG(WINAPI* deleteValue)(HKEY, LPCSTR);
};

extern RegistryCalls registryCalls;

// An open key, closed through the registry table on every path.
class TableKey {
public:
    TableKey() = default;
    ~TableKey() { Close(); }
    TableKey(const TableKey&) = delete;
    TableKey& operator=(const TableKey&) = delete;

    HKEY Get() const { return key_; }
    // Closes any key held, then opens subKey (null: root itself) of root; the
    // key is held only when the call succeeded. Returns the call's status.
    LONG Open(HKEY root, const char* subKey, REGSAM access)
    {
        Close();
        HKEY opened = nullptr;
        const LONG status = registryCalls.openKey(root, subKey, 0, access, &opened);
        if (status == ERROR_SUCCESS)
            key_ = opened;
        return status;
    }
    // As Open, creating subKey (non-volatile) when it is missing.
    LONG Create(HKEY root, const char* subKey, REGSAM access)
    {
        Close();
        HKEY created = nullptr;
        const LONG status = registryCalls.createKey(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                                    nullptr, &created, nullptr);
        if (status == ERROR_SUCCESS)
            key_ = created;
        return status;
    }
    // Closes the key; false when the close failed or nothing was open.
    bool Close()
    {
        const HKEY key = key_;
        key_ = nullptr;
        return key && registryCalls.closeKey(key) == ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};
