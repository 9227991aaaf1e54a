// What the progress window shows and where it stands: plain rules, no drawing.
#pragma once
#include "CommandLine.h"

constexpr int kProgressWidth = 200;
constexpr int kProgressHeight = 100;

struct WindowRect {
    int left;
    int top;
    int width;
    int height;
};

// The window's outer rectangle, centred on a desktop whose rectangle ends at
// (right, bottom), with halves truncated toward zero.
WindowRect ProgressWindowRect(int desktopRight, int desktopBottom);

// Layout flags of DrawTextA that the text uses.
constexpr unsigned kTextSingleLine = 0x20;  // DT_SINGLELINE
constexpr unsigned kTextCentred = 0x05;     // DT_CENTER | DT_VCENTER

struct ProgressText {
    const char* text;
    unsigned flags;  // always with kTextCentred
};

// The text for a run mode and the showExtracting flag.
ProgressText ProgressTextFor(RunMode mode, int showExtracting);
