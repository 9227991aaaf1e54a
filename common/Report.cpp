#include "Report.h"

void ShowMessage(const char* caption, const char* text)
{
    MessageBoxA(nullptr, text, caption, MB_OK);
}

void SystemErrorText(DWORD code, char (&text)[kSystemTextSize])
{
    text[0] = '\0';
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, kSystemTextSize, nullptr);
}

void ShowSystemError(const char* caption, DWORD code)
{
    char text[kSystemTextSize];
    SystemErrorText(code, text);
    ShowMessage(caption, text);
}
