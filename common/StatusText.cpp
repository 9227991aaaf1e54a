/*
 * Fills the client area with the button-face brush, then draws the text over it on that same
 * colour.
 */
#include "StatusText.h"

void PaintStatusText(HWND window, const char* text, UINT flags)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    SelectObject(dc, face);
    FillRect(dc, &client, face);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    DrawTextA(dc, text, -1, &client, flags);
    // Deselects the system brush before EndPaint releases the device context.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    EndPaint(window, &paint);
}
