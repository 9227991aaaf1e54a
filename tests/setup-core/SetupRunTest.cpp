// The setup program run for real: window title and rectangle per mode, the
// dispatcher's final messages, and the exit code.
#include <gtest/gtest.h>

#include "Bench.h"

using bench::BoxRecorder;

namespace {

const bench::WindowSnapshot* FindWindowOfClass(const bench::MessageBoxRecord& box, const std::string& className)
{
    for (const auto& window : box.processWindows) {
        if (window.className == className)
            return &window;
    }
    return nullptr;
}

}  // namespace

TEST(SetupRun, FirstUninstallStageShowsTitledWindowAndFailure)
{
    BoxRecorder boxes;
    const auto run = bench::RunProcess(bench::DistPath("Setup.exe") + " [OP]/U");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    const auto seen = boxes.Boxes();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Uninstall Error | Unable To Uninstall", seen[0].Describe());
    EXPECT_FALSE(seen[0].hasOwner);
    EXPECT_FALSE(seen[0].hasIcon);
    EXPECT_EQ(std::vector<int>{IDOK}, seen[0].buttons);
    const auto* window = FindWindowOfClass(seen[0], "SETUP");
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("QuillMapper Uninstall", window->title);
    EXPECT_EQ(412, window->rect.left);
    EXPECT_EQ(334, window->rect.top);
    EXPECT_EQ(200, window->rect.right - window->rect.left);
    EXPECT_EQ(100, window->rect.bottom - window->rect.top);
}
