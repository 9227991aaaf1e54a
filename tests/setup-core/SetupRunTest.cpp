// The setup program run for real: its exit code, the dispatcher's final
// messages, and the window a run shows. (Installation, removal and update runs
// have their own tests; these runs stay clear of the program's own folder.)
#include <gtest/gtest.h>

#include "Harness.h"

using harness::BoxRecorder;

namespace {

const harness::WindowSnapshot* FindWindowOfClass(const harness::MessageBoxRecord& box, const std::string& className)
{
    for (const auto& window : box.processWindows) {
        if (window.className == className)
            return &window;
    }
    return nullptr;
}

TEST(SetupRun, ExitCodeAndFinalMessagePerMode)
{
    const struct {
        std::string arguments;
        DWORD exitCode;
        std::vector<std::string> boxes;
    } cases[] = {
        {" [OP]/C", 0, {}},
        // Without "[FN]" the second uninstall stage has no folder and refuses
        // (23); the silent switch hides only the dispatcher's messages.
        {" [OP]/B", 23, {"Uninstall Error | Unable To Uninstall"}},
        {" [OP]/B[SW]{SILENT}", 23, {}},
        {" [OP]/b[SW]{SILENT}[FN]", 23, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        BoxRecorder boxes;
        const auto run = harness::RunProcess(harness::DistPath("Setup.exe") + c.arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(c.exitCode, run.exitCode);
        EXPECT_EQ(c.boxes, boxes.Summary());
    }
}

TEST(SetupRun, BoxesHaveNoOwnerNoIconAndOnlyOk)
{
    BoxRecorder boxes;
    const auto run = harness::RunProcess(harness::DistPath("Setup.exe") + " [OP]/B");
    ASSERT_TRUE(run.finished);
    const auto seen = boxes.Boxes();
    ASSERT_EQ(1u, seen.size());
    EXPECT_FALSE(seen[0].hasOwner);
    EXPECT_FALSE(seen[0].hasIcon);
    EXPECT_EQ(std::vector<int>{IDOK}, seen[0].buttons);
}

TEST(SetupRun, ProgressWindowOfTheSecondUninstallStage)
{
    BoxRecorder boxes;
    ASSERT_TRUE(harness::RunProcess(harness::DistPath("Setup.exe") + " [OP]/B").finished);
    const auto seen = boxes.Boxes();
    ASSERT_EQ(1u, seen.size());
    const auto* window = FindWindowOfClass(seen[0], "SETUP");
    ASSERT_NE(nullptr, window) << "the progress window is up while the final message shows";
    EXPECT_TRUE(window->visible);
    EXPECT_EQ("QuillMapper Uninstall", window->title);
    EXPECT_EQ(412, window->rect.left);
    EXPECT_EQ(334, window->rect.top);
    EXPECT_EQ(200, window->rect.right - window->rect.left);
    EXPECT_EQ(100, window->rect.bottom - window->rect.top);
}

}  // namespace
