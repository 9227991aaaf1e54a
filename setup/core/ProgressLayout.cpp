/*
 * Maps a run mode to the progress window's text and DrawTextA flags; only the uninstall's second
 * stage uses several lines.
 */
#include "ProgressLayout.h"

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
    // Clean-up and the uninstall's first stage show an empty text.
    default:
        return {"", oneLine};
    }
}
