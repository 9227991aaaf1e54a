#include "ProgressLayout.h"

WindowRect ProgressWindowRect(int desktopRight, int desktopBottom)
{
    return {desktopRight / 2 - kProgressWidth / 2, desktopBottom / 2 - kProgressHeight / 2, kProgressWidth,
            kProgressHeight};
}

ProgressText ProgressTextFor(RunMode mode, int showExtracting)
{
    const unsigned oneLine = kTextSingleLine | kTextCentred;
    switch (mode) {
    case RunMode::Install:
        return {showExtracting ? "Extracting Files..." : "", oneLine};
    case RunMode::UninstallStage2:
        // Several lines, stacked from the top; the first one is empty.
        return {"\nUninstalling QuillMapper.\n\nThis may take a few minutes...", kTextCentred};
    case RunMode::Update:
        return {"Downloading Update...", oneLine};
    case RunMode::UpdateStage2:
        return {"Updating Files...", oneLine};
    default:
        return {"", oneLine};
    }
}
