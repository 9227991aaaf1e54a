// What the progress window really shows in each state: its client area read
// back from the screen after a synchronous repaint. Each state is also kept as
// a picture (build/win/screenshots/progress-*.bmp).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SetupContext.h"

namespace {

// Pixels are stored as width*height COLORREF values, one row after another from the top, and At
// reads them as y*width+x without a bounds check; in a picture 200 wide, At(3, 2) reads
// pixels[403].
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row from the top

    COLORREF At(int x, int y) const { return pixels[y * width + x]; }
};

// Reads the screen area of rect (screen coordinates).
Picture Capture(const RECT& rect)
{
    Picture picture;
    picture.width = rect.right - rect.left;
    picture.height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    // A negative height asks for a top-down DIB, so the first row in bits is the top row of the
    // screen area, matching the row order Picture keeps.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits each pixel is one DWORD with blue in the low byte, then green, then red, which is
    // the order the unpacking loop below takes apart into RGB.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, rect.left, rect.top, SRCCOPY);
    // GdiFlush makes GDI finish any batched BitBlt before the DIB's bits are read directly through
    // the pointer.
    GdiFlush();
    const auto* raw = static_cast<const DWORD*>(bits);
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back(RGB((raw[i] >> 16) & 0xFF, (raw[i] >> 8) & 0xFF, raw[i] & 0xFF));
    // The previous bitmap goes back into the memory DC before the DIB is deleted, so the bitmap is
    // no longer selected when DeleteObject runs.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

void SaveBitmap(const Picture& picture, const std::string& path)
{
    // Each 24-bit row is padded to a multiple of 4 bytes: width 201 gives 603 bytes, 603 % 4 = 3
    // and (4 - 3) % 4 = 1, so 604; width 200 gives 600 and the outer % 4 turns 4 into 0.
    const int rowSize = picture.width * 3 + (4 - picture.width * 3 % 4) % 4;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    file.bfType = 0x4D42;
    // At 24 bits there is no colour table, so the pixel data starts right after the two headers.
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + rowSize * picture.height;
    header.biSize = sizeof(header);
    header.biWidth = picture.width;
    // A positive height makes the file bottom-up, which is why the loop below writes rows from the
    // last picture row upward.
    header.biHeight = picture.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    for (int y = picture.height - 1; y >= 0; --y) {
        // The row starts zero-filled, so any padding bytes past width*3 are written as zeros.
        std::string row(rowSize, '\0');
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF colour = picture.At(x, y);
            row[x * 3] = static_cast<char>(GetBValue(colour));
            row[x * 3 + 1] = static_cast<char>(GetGValue(colour));
            row[x * 3 + 2] = static_cast<char>(GetRValue(colour));
        }
        out.write(row.data(), rowSize);
    }
}

// Rows of the client area that hold anything but the button face colour.
std::vector<int> InkRows(const Picture& client)
{
    // Pixels are compared exactly with the system button face colour, so any pixel of another
    // colour, such as an anti-aliased edge of a glyph, marks its row.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::vector<int> rows;
    for (int y = 0; y < client.height; ++y) {
        for (int x = 0; x < client.width; ++x) {
            if (client.At(x, y) != face) {
                // The scan stops at the first ink pixel of a row, so each row index is recorded
                // once and the list is in ascending order.
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

int LineHeight(HWND window)
{
    HDC dc = GetDC(window);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(window, dc);
    // tmHeight is the font's ascent plus descent, and the layout checks below use it as the height
    // of one line.
    return metrics.tmHeight;
}

// Layout names the shape each state's text should take in the client area.
enum class Layout { Empty, OneLineCentred, LinesFromSecond };

TEST(ProgressPaint, TextOfEveryState)
{
    const struct {
        const char* name;
        RunMode mode;
        int showExtracting;
        Layout layout;
    } states[] = {
        {"install", RunMode::Install, 0, Layout::Empty},
        {"install-extracting", RunMode::Install, 1, Layout::OneLineCentred},
        {"clean-up", RunMode::CleanUp, 0, Layout::Empty},
        {"uninstall", RunMode::Uninstall, 0, Layout::Empty},
        {"uninstall-stage2", RunMode::UninstallStage2, 0, Layout::LinesFromSecond},
        {"update", RunMode::Update, 0, Layout::OneLineCentred},
        {"update-stage2", RunMode::UpdateStage2, 0, Layout::OneLineCentred},
    };
    SetupContext setup(GetModuleHandleA(nullptr));
    // The global currentSetup points at this local context only while the test runs and is reset
    // to nullptr at the end, so it never outlives setup.
    currentSetup = &setup;
    // The shared class name is filled before the class is registered, and windowTitle is filled
    // for each state before its window is created.
    LoadStringA(setup.instance, kIdClassName, windowClassName, kStringSize);
    RegisterProgressClass(setup.instance);
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        setup.mode = state.mode;
        setup.showExtracting = state.showExtracting;
        setup.LoadTitle(windowTitle);
        ASSERT_EQ(1, setup.CreateProgressWindow(setup.instance));
        // The whole client area is invalidated without erasing, and Refresh then repaints it
        // before the screen is read back.
        InvalidateRect(setup.window, nullptr, FALSE);
        setup.Refresh();
        Sleep(200);  // let the display server catch up before reading it back

        RECT outer;
        GetWindowRect(setup.window, &outer);
        // The saved picture covers the whole window, frame and caption included, while the checks
        // below read only the client area.
        SaveBitmap(Capture(outer), std::string(QM_SCREENSHOT_DIR) + "\\progress-" + state.name + ".bmp");
        RECT client;
        GetClientRect(setup.window, &client);
        // Both corners of the client rectangle, which starts at 0,0, are mapped into screen
        // coordinates, because Capture reads the screen.
        MapWindowPoints(setup.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        const std::vector<int> rows = InkRows(Capture(client));
        const int clientHeight = client.bottom - client.top;
        const int line = LineHeight(setup.window);

        switch (state.layout) {
        case Layout::Empty:
            EXPECT_TRUE(rows.empty()) << "an empty client area in the button face colour";
            break;
        case Layout::OneLineCentred: {
            ASSERT_FALSE(rows.empty());
            EXPECT_LE(rows.back() - rows.front(), line) << "one line";
            const int middle = (rows.front() + rows.back()) / 2;
            // The midpoint of the first and last ink rows must lie within 3 pixels of half the
            // client height; with a client height of 70 and ink rows 29 to 40, the midpoint is 34
            // against 35 and passes.
            EXPECT_NEAR(clientHeight / 2, middle, 3) << "centred vertically";
            break;
        }
        case Layout::LinesFromSecond:
            ASSERT_FALSE(rows.empty());
            EXPECT_GE(rows.front(), line - 2) << "the first line is empty";
            EXPECT_GE(rows.back() - rows.front(), 2 * line) << "the text spans the third and fourth lines";
            // With a 13-pixel line, the first ink row must be at 11 or below, the text must span
            // at least 26 rows, and the last ink row must stay above 54.
            EXPECT_LT(rows.back(), 4 * line + 2) << "stacked from the top, not centred";
            break;
        }
        // Each state's window is destroyed before the next state creates its own, so no state sees
        // another's paint.
        setup.DestroyProgressWindow();
    }
    currentSetup = nullptr;
}

}  // namespace
