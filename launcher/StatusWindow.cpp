/*
 * Registers the status window class with StatusWindowProc as its procedure, then creates a
 * centred, captioned popup of that class and shows it. The procedure draws the fixed text centred
 * on a single line.
 */
#include "StatusWindow.h"

#include "StatusText.h"
#include "StatusWindowClass.h"

void RegisterStatusClass(HINSTANCE instance)
{
    StatusClassOptions options;
    options.procedure = StatusWindowProc;
    // The package carries no icons and no menu: the platform's defaults show.
    options.menuName = MAKEINTRESOURCEA(kIdClassName);
    RegisterStatusClass(instance, options);
}

int CreateStatusWindow(HINSTANCE instance, int showCommand)
{
    HWND window = CreateCentredWindow(instance, WS_POPUP | WS_CAPTION);
    if (!window)
        return 0;
    ShowWindow(window, showCommand);
    // UpdateWindow sends the first WM_PAINT at once, so the text is drawn before the caller's next
    // step.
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
        // Destroying the window posts WM_QUIT with code 0 to this thread.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
