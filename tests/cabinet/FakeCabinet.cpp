// Stand-in for the platform's cabinet library. Loading it leaves a marker file
// next to it (its own path + ".loaded"), so a test sees whether it was run.
// Its FDI writes one file, "fake.txt", whatever the cabinet holds; the
// environment variable QM_FAKE_FDI set to "create-fails" or "destroy-fails"
// makes FDICreate or FDIDestroy fail. QM_FAKE_FDI_COPY_ERROR set to a cabinet
// error code makes FDICopy fail with it before writing anything, as an older
// platform's library that cannot read the cabinet does.
#include <windows.h>
#include <fdi.h>

#include <cstdlib>
#include <cstring>

namespace {

struct Context {
    PFNWRITE write;
    PERF error;
};
Context context;

// The error code FDICopy is to fail with, 0 for none.
int RequestedCopyError()
{
    char value[16] = "";
    GetEnvironmentVariableA("QM_FAKE_FDI_COPY_ERROR", value, sizeof(value));
    return std::atoi(value);
}

bool FailureRequested(const char* which)
{
    char value[64] = "";
    GetEnvironmentVariableA("QM_FAKE_FDI", value, sizeof(value));
    return std::strcmp(value, which) == 0;
}

void LeaveMarker(HINSTANCE self)
{
    char path[MAX_PATH + 16];
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    lstrcatA(path, ".loaded");
    HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker != INVALID_HANDLE_VALUE)
        CloseHandle(marker);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        LeaveMarker(self);
    return TRUE;
}

extern "C" __declspec(dllexport) HFDI DIAMONDAPI FDICreate(PFNALLOC, PFNFREE, PFNOPEN, PFNREAD, PFNWRITE write,
                                                          PFNCLOSE, PFNSEEK, int, PERF error)
{
    if (FailureRequested("create-fails"))
        return nullptr;
    context.write = write;
    context.error = error;
    return &context;
}

extern "C" __declspec(dllexport) BOOL DIAMONDAPI FDIIsCabinet(HFDI, INT_PTR, PFDICABINETINFO)
{
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL DIAMONDAPI FDICopy(HFDI, char*, char*, int, PFNFDINOTIFY notify,
                                                        PFNFDIDECRYPT, void* user)
{
    static char name[] = "fake.txt";
    static char data[] = "fake data";
    if (const int code = RequestedCopyError()) {
        context.error->erfOper = code;
        context.error->fError = TRUE;
        return FALSE;
    }
    FDINOTIFICATION record = {};
    record.psz1 = name;
    record.pv = user;
    const INT_PTR file = notify(fdintCOPY_FILE, &record);
    if (file == -1 || file == 0)
        return FALSE;
    context.write(file, data, sizeof(data) - 1);
    record.hf = file;
    record.attribs = FILE_ATTRIBUTE_ARCHIVE;
    return notify(fdintCLOSE_FILE_INFO, &record) == TRUE;
}

extern "C" __declspec(dllexport) BOOL DIAMONDAPI FDIDestroy(HFDI)
{
    return FailureRequested("destroy-fails") ? FALSE : TRUE;
}
