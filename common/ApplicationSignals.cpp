#include "ApplicationSignals.h"

#include "Handle.h"
#include "ProductRegistry.h"

HANDLE OpenRunningEvent()
{
    return CreateEventA(nullptr, TRUE, FALSE, kRunningEventName);
}

int IsApplicationRunning()
{
    KernelHandle event(OpenRunningEvent());
    return event && WaitForSingleObject(event.Get(), 0) == WAIT_OBJECT_0 ? 1 : 0;
}

HWND ReadMainFrameWindow(HKEY globals)
{
    DWORD handleValue = 0;
    DWORD size = sizeof(handleValue);
    if (RegQueryValueExA(globals, kMainFrameValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&handleValue), &size) !=
        ERROR_SUCCESS)
        return nullptr;
    // The application stores its window handle as a 32-bit number.
    return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(handleValue));
}
