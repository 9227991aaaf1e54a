// What the progress window shows: plain rules, no drawing. (Where it stands
// is the status windows' rule of both programs, common/StatusLayout.h.)
#pragma once
#include "CommandLine.h"

// Layout flags of DrawTextA that the text uses.
constexpr unsigned kTextSingleLine = 0x20;  // DT_SINGLELINE
constexpr unsigned kTextCentred = 0x05;     // DT_CENTER | DT_VCENTER

struct ProgressText {
    const char* text;
    unsigned flags;  // always with kTextCentred
};

// The text for a run mode and the showExtracting flag.
ProgressText ProgressTextFor(RunMode mode, int showExtracting);
