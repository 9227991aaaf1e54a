// The progress window: a 200 x 100 captioned popup whose text follows the run
// mode; long steps repaint it synchronously through Refresh.
#include "ProgressLayout.h"
#include "SetupContext.h"
#include "StatusText.h"
#include "StatusWindowClass.h"

namespace {

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Paints only while a run context is set; otherwise the default procedure handles the message.
    if (message == WM_PAINT && currentSetup) {
        currentSetup->Paint();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void RegisterProgressClass(HINSTANCE instance)
{
    StatusClassOptions options;
    options.procedure = ProgressWindowProc;
    RegisterStatusClass(instance, options);
}

int SetupContext::CreateProgressWindow(HINSTANCE instance)
{
    window = CreateCentredWindow(instance, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    return window ? 1 : 0;
}

void SetupContext::Paint()
{
    if (!window)
        return;
    // The text follows mode and showExtracting as they stand at each paint, so changing them and
    // then refreshing shows the new text.
    const ProgressText text = ProgressTextFor(mode, showExtracting);
    PaintStatusText(window, text.text, text.flags);
}

void SetupContext::Refresh()
{
    // Raises the window without moving or resizing it. UpdateWindow then paints any invalid part
    // at once instead of waiting for the message loop.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    UpdateWindow(window);
}

void SetupContext::DestroyProgressWindow()
{
    if (window)
        DestroyWindow(window);
    // Cleared after destroying, so a second call does nothing.
    window = nullptr;
}

void RefreshProgress()
{
    // Does nothing when no context is set.
    if (currentSetup)
        currentSetup->Refresh();
}
