// boxwatch: runs a command under Wine, prints and dismisses every message box
// it shows, waits for it (and everything it started) to end, and can take a
// picture of the setup program's progress window while the first box is up.
//
//   boxwatch [--snap FILE.bmp] [--timeout SECONDS] [--until-box CAPTION] COMMAND LINE...
//
// Prints one line per box ("box: caption | text") and the exit code. With
// --until-box it goes on watching after the command ended until a box with
// that caption was seen, for processes that the command left running (the
// later stages of an update or uninstall).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Harness.h"

namespace {

HWND FindProgressWindow()
{
    return FindWindowA("SETUP", nullptr);
}

// Writes the screen area of window as a 24-bit BMP file.
bool SaveWindowPicture(HWND window, const char* path)
{
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return false;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const DWORD rowSize = ((width * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    header.bfSize = header.bfOffBits + rowSize * height;
    FILE* out = std::fopen(path, "wb");
    bool written = false;
    if (out) {
        written = std::fwrite(&header, sizeof(header), 1, out) == 1 &&
                  std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out) == 1 &&
                  std::fwrite(bits, rowSize * height, 1, out) == 1;
        std::fclose(out);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

// Moves the first box aside so that the progress window shows whole, then
// photographs the progress window.
void Snap(const char* path)
{
    harness::WaitUntil([] { return FindWindowA("#32770", nullptr) != nullptr; }, 30000);
    HWND box = FindWindowA("#32770", nullptr);
    if (box)
        SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(700);
    HWND progress = FindProgressWindow();
    if (!progress || !SaveWindowPicture(progress, path))
        std::printf("snap: no progress window to photograph\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const char* snap = nullptr;
    const char* untilBox = nullptr;
    DWORD timeoutMs = 120000;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        if (first + 1 >= argc)
            break;
        if (std::strcmp(argv[first], "--snap") == 0)
            snap = argv[first + 1];
        else if (std::strcmp(argv[first], "--timeout") == 0)
            timeoutMs = static_cast<DWORD>(std::atoi(argv[first + 1])) * 1000;
        else if (std::strcmp(argv[first], "--until-box") == 0)
            untilBox = argv[first + 1];
    }
    std::string command;
    for (int i = first; i < argc; ++i)
        command += (i > first ? " " : "") + std::string(argv[i]);
    if (command.empty()) {
        std::fprintf(stderr, "usage: boxwatch [--snap FILE.bmp] [--timeout SECONDS] [--until-box CAPTION] COMMAND...\n");
        return 2;
    }

    // Snapping first, before any box is pressed away.
    harness::BoxRecorder* boxes = nullptr;
    HANDLE process = harness::StartProcess(command);
    if (!process) {
        std::printf("could not start: %s (error %lu)\n", command.c_str(), GetLastError());
        return 2;
    }
    if (snap)
        Snap(snap);
    boxes = new harness::BoxRecorder;
    const bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    DWORD exitCode = 255;
    GetExitCodeProcess(process, &exitCode);
    CloseHandle(process);
    const bool boxSeen = !untilBox || harness::WaitUntil(
                                          [&] {
                                              for (const auto& box : boxes->Boxes())
                                                  if (box.caption == untilBox)
                                                      return true;
                                              return false;
                                          },
                                          timeoutMs);
    Sleep(300);
    for (const std::string& line : boxes->Summary())
        std::printf("box: %s\n", line.c_str());
    delete boxes;
    if (!ended) {
        std::printf("still running after %lu s\n", timeoutMs / 1000);
        return 1;
    }
    if (!boxSeen) {
        std::printf("no box \"%s\" within %lu s\n", untilBox, timeoutMs / 1000);
        return 1;
    }
    std::printf("exit code: %lu\n", exitCode);
    return 0;
}
