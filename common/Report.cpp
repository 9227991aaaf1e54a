/*
 * Decides for each message box whether it is shown, held, logged or left out. Shared file-wide
 * state settles this in order: an open QuietReports leaves the report to its caller, a quiet run
 * only logs it, and HoldReports stores reports until ShowHeldReports shows them in order. Every
 * report is logged, and shown boxes are logged before they appear.
 */
#include "Report.h"

#include "Bounded.h"
#include "Log.h"

namespace {

// How many QuietReports exist; both programs report from one thread.
int quietDepth = 0;
bool quietRun = false;
// Counts every box asked for outside a QuietReports, including those that a quiet run or holding
// keeps off the screen.
unsigned shown = 0;

struct HeldReport {
    char caption[MAX_PATH];
    char text[600];
};
bool holding = false;
int heldCount = 0;
HeldReport held[kHeldReports];

void Hold(const char* caption, const char* text)
{
    // Once kHeldReports are held, further reports are only logged.
    if (heldCount == kHeldReports) {
        LogFormat("box not shown (too many held): %s | %s", caption, text);
        return;
    }
    HeldReport& report = held[heldCount++];
    // A text cut to its buffer still says what happened.
    if (!CopyBounded(report.caption, caption))
        CopyBounded(report.caption, "Uninstall Error");
    if (!CopyBounded(report.text, text))
        CopyBounded(report.text, "(text too long, see the log)");
    LogFormat("box held: %s | %s", caption, text);
}

}  // namespace

QuietReports::QuietReports()
{
    ++quietDepth;
}

QuietReports::~QuietReports()
{
    --quietDepth;
}

void SetQuietRun(bool quiet)
{
    quietRun = quiet;
}

bool QuietRun()
{
    return quietRun;
}

void ShowMessage(const char* caption, const char* text)
{
    // This check comes before counting, so reports left to a caller never add to ReportsShown.
    if (quietDepth != 0) {
        LogFormat("box left to its caller: %s | %s", caption, text);
        return;
    }
    ++shown;
    if (quietRun) {
        LogFormat("box not shown ({QUIET}): %s | %s", caption, text);
        return;
    }
    if (holding) {
        Hold(caption, text);
        return;
    }
    // Logged before it shows: a run killed while the box is up keeps it.
    LogFormat("box: %s | %s", caption, text);
    MessageBoxA(nullptr, text, caption, MB_OK);
}

void HoldReports()
{
    holding = true;
}

void ShowHeldReports()
{
    holding = false;
    // Held reports are shown in the order they came, then the store is emptied for the next hold.
    for (int i = 0; i < heldCount; ++i) {
        LogFormat("box: %s | %s", held[i].caption, held[i].text);
        MessageBoxA(nullptr, held[i].text, held[i].caption, MB_OK);
    }
    heldCount = 0;
}

void SkipMessage(const char* caption, const char* text)
{
    LogFormat("box not shown ({SILENT}): %s | %s", caption, text);
}

unsigned ReportsShown()
{
    return shown;
}

void SystemErrorText(DWORD code, char (&text)[kSystemTextSize])
{
    // The text is emptied first, so it stays empty when FormatMessageA knows no text for the code.
    text[0] = '\0';
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, kSystemTextSize, nullptr);
}

void ShowSystemError(const char* caption, DWORD code)
{
    LogSystemError(caption, code);
    char text[kSystemTextSize];
    SystemErrorText(code, text);
    ShowMessage(caption, text);
}
