// Stand-in for the QuillMapper application: it honours what the installer
// relies on and nothing more. While it runs it holds the manual-reset event
// "Quill is Running" signalled, publishes its main window handle as
// "Main Frame hWnd", ends on WM_QUIT to its thread or WM_CLOSE to its window,
// and accepts no argument or one quoted file name (shown in its title).
#include <windows.h>

namespace {

const char kClassName[] = "QuillMapperFrame";

// The window's name; a stand-in built for a release may name its version in
// it (QM_STANDIN_TITLE), so that an update shows which release runs.
#ifdef QM_APP_TITLE
const char kAppTitle[] = QM_APP_TITLE;
#else
const char kAppTitle[] = "QuillMapper";
#endif
// With a document name of at most MAX_PATH it fits the 400-character title.
static_assert(sizeof(kAppTitle) <= 100, "QM_STANDIN_TITLE is too long");

#ifdef QM_IGNORE_CLOSE
// Test fixture: an application that hangs on to life.
const bool kIgnoreClose = true;
#else
const bool kIgnoreClose = false;
#endif

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        if (!kIgnoreClose)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void PublishMainWindow(HWND window)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Corvane\\QuillMapper Globals", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD handleValue = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window));
    RegSetValueExA(key, "Main Frame hWnd", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&handleValue),
                   sizeof(handleValue));
    RegCloseKey(key);
}

// The title names the document given as one quoted argument, if any.
void BuildTitle(const char* commandLine, char (&title)[400])
{
    lstrcpynA(title, kAppTitle, sizeof(title));
    while (*commandLine == ' ')
        ++commandLine;
    if (*commandLine != '"')
        return;
    const char* name = commandLine + 1;
    int length = 0;
    while (name[length] && name[length] != '"')
        ++length;
    char document[MAX_PATH] = {};
    lstrcpynA(document, name, length + 1 < MAX_PATH ? length + 1 : MAX_PATH);
    wsprintfA(title, "%s - %s", kAppTitle, document);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    HANDLE running = CreateEventA(nullptr, TRUE, FALSE, "Quill is Running");

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = FrameProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);

    char title[400];
    BuildTitle(commandLine, title);
    HWND frame = CreateWindowExA(0, kClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                                 nullptr, nullptr, instance, nullptr);
    if (!frame) {
        CloseHandle(running);
        return 1;
    }
    ShowWindow(frame, show);
    PublishMainWindow(frame);
    SetEvent(running);

    MSG message;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 && !kIgnoreClose)
            break;
        if (got > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    ResetEvent(running);
    CloseHandle(running);
    return static_cast<int>(message.wParam);
}
