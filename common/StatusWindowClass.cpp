/*
 * Registers one class under windowClassName and creates its windows by that name, so
 * RegisterStatusClass must come before CreateCentredWindow. Both read the two shared texts, which
 * must hold their values by then.
 */
#include "StatusWindowClass.h"

#include "ProgramResources.h"
#include "StatusLayout.h"

char windowTitle[kStringSize];
char windowClassName[kStringSize];

void RegisterStatusClass(HINSTANCE instance, const StatusClassOptions& options)
{
    // Zero-initialised, so extra bytes and any field not set below are 0.
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = options.procedure;
    windowClass.hInstance = instance;
    // A program without the icons gets the platform's defaults.
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIdIconLarge));
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(kIdIconSmall));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one in place of a brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = options.menuName;
    windowClass.lpszClassName = windowClassName;
    RegisterClassExA(&windowClass);
}

HWND CreateCentredWindow(HINSTANCE instance, DWORD style)
{
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    const WindowRect rect = StatusWindowRect(desktop.right, desktop.bottom);
    return CreateWindowExA(0, windowClassName, windowTitle, style, rect.left, rect.top, rect.width, rect.height,
                           nullptr, nullptr, instance, nullptr);
}
