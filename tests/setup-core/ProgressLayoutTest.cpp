// What the progress window shows per run mode, and where it (like the
// package's status window) stands.
#include <gtest/gtest.h>

#include <string>

#include "ProgressLayout.h"
#include "StatusLayout.h"

namespace {

// The window is 200 by 100 at ((right - 200) / 2, (bottom - 100) / 2) using integer division. For
// example, 1025 gives 825 / 2 = 412, the same as 1024. A screen smaller than the window gives a
// negative origin: 100 by 50 puts it at (-50, -25).
TEST(ProgressLayout, CentredByIntegerHalves)
{
    const struct {
        int right, bottom, left, top;
    } cases[] = {{1024, 768, 412, 334}, {800, 600, 300, 250}, {1025, 769, 412, 334}, {100, 50, -50, -25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.right) + "x" + std::to_string(c.bottom));
        const WindowRect rect = StatusWindowRect(c.right, c.bottom);
        EXPECT_EQ(c.left, rect.left);
        EXPECT_EQ(c.top, rect.top);
        EXPECT_EQ(200, rect.width);
        EXPECT_EQ(100, rect.height);
    }
}

// As tested, text appears for Install only when showExtracting is 1, and for UninstallStage2,
// Update and UpdateStage2. UninstallStage2 alone gets flags 0x05. Every other mode, including the
// out-of-range value 9, gets empty text and 0x25.
TEST(ProgressLayout, TextPerModeAndFlag)
{
    const struct {
        RunMode mode;
        int showExtracting;
        std::string text;
        unsigned flags;
    } cases[] = {
        {RunMode::Install, 1, "Extracting Files...", 0x25},
        {RunMode::Install, 0, "", 0x25},
        {RunMode::CleanUp, 1, "", 0x25},
        {RunMode::Uninstall, 0, "", 0x25},
        {RunMode::UninstallStage2, 0, "\nUninstalling QuillMapper.\n\nThis may take a few minutes...", 0x05},
        {RunMode::Update, 0, "Downloading Update...", 0x25},
        {RunMode::UpdateStage2, 1, "Updating Files...", 0x25},
        {static_cast<RunMode>(9), 1, "", 0x25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const ProgressText text = ProgressTextFor(c.mode, c.showExtracting);
        EXPECT_EQ(c.text, text.text);
        EXPECT_EQ(c.flags, text.flags);
    }
}

}  // namespace
