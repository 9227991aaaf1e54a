#include "StatusWindow.h"

#include "StatusText.h"

char windowTitle[kStringSize];
char windowClassName[kStringSize];

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

}  // namespace

void RegisterStatusClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = StatusWindowProc;
    windowClass.hInstance = instance;
    // The package carries no icons and no menu: these come back empty and
    // the platform's defaults show.
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIdIconLarge));
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(kIdIconSmall));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(kIdClassName);
    windowClass.lpszClassName = windowClassName;
    RegisterClassExA(&windowClass);
}

int CreateStatusWindow(HINSTANCE instance, int showCommand)
{
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    HWND window = CreateWindowExA(0, windowClassName, windowTitle, WS_POPUP | WS_CAPTION,
                                  desktop.right / 2 - kWidth / 2, desktop.bottom / 2 - kHeight / 2, kWidth, kHeight,
                                  nullptr, nullptr, instance, nullptr);
    if (!window)
        return 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

LRESULT CALLBACK StatusWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintStatusText(window, "Extracting Files...", DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
