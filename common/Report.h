// The one way both programs talk to the user: modal message boxes with no
// owner window, an OK button only and no icon, and the platform's own text for
// an error code. Every box goes to the run log as well, shown or not; under
// {QUIET} none is shown.
#pragma once
#include <windows.h>

// Size of the buffer that receives the platform's text for an error code.
constexpr int kSystemTextSize = 256;

// {QUIET}: from now on no box is shown; what it would have said goes to the
// log only. Set once, before the first report.
void SetQuietRun(bool quiet);
bool QuietRun();

void ShowMessage(const char* caption, const char* text);

// A box that the run's switches leave out ({SILENT}'s completion boxes): it
// goes to the log only.
void SkipMessage(const char* caption, const char* text);

// Fetches the platform's text for code into text (empty when it has none).
void SystemErrorText(DWORD code, char (&text)[kSystemTextSize]);

// Shows the platform's text for code under caption; the log gets the number
// too.
void ShowSystemError(const char* caption, DWORD code);

// While reports are held, a box goes to the log at once but shows only when
// they are released, in order: a stage that another process waits for (the
// uninstall's second stage) shows none meanwhile, so that no wait hangs on a
// box no one has pressed yet. At most kHeldReports are kept; later ones go to
// the log only.
constexpr int kHeldReports = 8;
void HoldReports();
void ShowHeldReports();

// How many reports this process has made so far (shown, or logged under
// {QUIET}): lets a caller tell whether a step that failed has already said
// why.
unsigned ReportsShown();

// While one exists, no box is shown: for a step whose failure the caller
// reports in its own words (the update signature's download).
class QuietReports {
public:
    QuietReports();
    ~QuietReports();
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;
};
