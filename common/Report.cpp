#include "Report.h"

namespace {

// How many QuietReports exist; both programs report from one thread.
int quietDepth = 0;
unsigned shown = 0;

}  // namespace

QuietReports::QuietReports()
{
    ++quietDepth;
}

QuietReports::~QuietReports()
{
    --quietDepth;
}

void ShowMessage(const char* caption, const char* text)
{
    if (quietDepth != 0)
        return;
    ++shown;
    MessageBoxA(nullptr, text, caption, MB_OK);
}

unsigned ReportsShown()
{
    return shown;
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
