#include "ApplicationSignals.h"

#include "Handle.h"
#include "ProcessImage.h"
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
    HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(handleValue));
    // Any program may store a handle there, and a stale one may by now name
    // another program's window: only the application's own is taken. Where
    // the platform cannot tell, the handle is trusted as it always was.
    return window && MatchWindowImage(window, kApplicationImage) != ImageMatch::Differs ? window : nullptr;
}
