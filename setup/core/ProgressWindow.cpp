// The progress window: a 200 x 100 captioned popup whose text follows the run
// mode; long steps repaint it synchronously through Refresh.
#include "ProgressLayout.h"
#include "SetupContext.h"
#include "StatusText.h"

namespace {

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && currentSetup) {
        currentSetup->Paint();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void RegisterProgressClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ProgressWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIdIconLarge));
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(kIdIconSmall));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = windowClassName;
    RegisterClassExA(&windowClass);
}

int SetupContext::CreateProgressWindow(HINSTANCE instance)
{
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    const WindowRect rect = ProgressWindowRect(desktop.right, desktop.bottom);
    window = CreateWindowExA(0, windowClassName, windowTitle, WS_POPUP | WS_VISIBLE | WS_CAPTION, rect.left,
                             rect.top, rect.width, rect.height, nullptr, nullptr, instance, nullptr);
    return window ? 1 : 0;
}

void SetupContext::Paint()
{
    if (!window)
        return;
    const ProgressText text = ProgressTextFor(mode, showExtracting);
    PaintStatusText(window, text.text, text.flags);
}

void SetupContext::Refresh()
{
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    UpdateWindow(window);
}

void SetupContext::DestroyProgressWindow()
{
    if (window)
        DestroyWindow(window);
    window = nullptr;
}

void RefreshProgress()
{
    if (currentSetup)
        currentSetup->Refresh();
}
