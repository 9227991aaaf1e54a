// The setup program's run-time record in this process, with the program's
// own resources linked in: resources, titles, the default installation folder
// and the progress window's place.
#include <gtest/gtest.h>

#include "Harness.h"
#include "OwnedText.h"
#include "SetupContext.h"

namespace {

// The key is opened below HKEY_LOCAL_MACHINE, where the tests write and delete ProgramFilesDir.
const char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";

TEST(SetupContext, LoadsServerAndVersionResources)
{
    SetupContext setup(GetModuleHandleA(nullptr));
    // showExtracting starts at 1, so the check below shows that LoadResources itself sets it to 0.
    setup.showExtracting = 1;
    ASSERT_EQ(1, setup.LoadResources());
    EXPECT_STREQ(QM_SERVER_HOST, setup.serverHost.Get());
    EXPECT_STREQ("3.00.005.02", setup.productVersion.Get());
    EXPECT_EQ(0, setup.showExtracting);

    DWORD length = 0;
    // The length out-parameter counts characters without the terminator: "English" gives 7.
    const OwnedText language = LoadResourceText("LANGUAGE", kIdLanguage, nullptr, &length);
    ASSERT_TRUE(language);
    EXPECT_STREQ("English", language.Get());
    EXPECT_EQ(7u, length);

    // Length is preset to 99 and the last error is cleared, so a failed lookup is seen to zero the
    // length and to set the error itself.
    length = 99;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(LoadResourceText("SERVER", 999, nullptr, &length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError()) << "the last error says why";
}

TEST(SetupContext, TitlePerMode)
{
    const struct {
        RunMode mode;
        const char* title;
    } cases[] = {
        {RunMode::Install, "Quill Mapper Setup"},        {RunMode::CleanUp, "Quill Mapper Setup"},
        {RunMode::Uninstall, "QuillMapper Uninstall"},   {RunMode::UninstallStage2, "QuillMapper Uninstall"},
        {RunMode::Update, "QuillMapper Update"},         {RunMode::UpdateStage2, "QuillMapper Update"},
        {static_cast<RunMode>(7), "Quill Mapper Setup"},
    };
    SetupContext setup(GetModuleHandleA(nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        setup.mode = c.mode;
        char title[kStringSize] = {};
        // Each mode, including the out-of-range value 7, yields a non-empty title; value 7 falls
        // back to the setup title.
        EXPECT_GT(setup.LoadTitle(title), 0);
        EXPECT_STREQ(c.title, title);
    }
}

TEST(SetupContext, InstallFolderFollowsProgramFilesSetting)
{
    const struct {
        std::string programFiles;
        std::string installDir;
    } cases[] = {
        {"D:\\Apps", "D:\\Apps\\Corvane\\QuillMapper"},
        // 239 + 20 characters just fit; one more would not, and the built-in
        // folder is used rather than a cut one.
        {"D:\\" + std::string(236, 'a'), "D:\\" + std::string(236, 'a') + "\\Corvane\\QuillMapper"},
        {"D:\\" + std::string(237, 'a'), "C:\\Program Files\\Corvane\\QuillMapper"},
        {"D:\\" + std::string(1500, 'a'), "C:\\Program Files\\Corvane\\QuillMapper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programFiles.size());
        // The registry value is written before each SetupContext is built, because the constructor
        // reads it to fill installDir.
        ASSERT_TRUE(harness::RegWriteString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir", c.programFiles));
        SetupContext setup(GetModuleHandleA(nullptr));
        EXPECT_EQ(c.installDir, setup.installDir);
    }
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCurrentVersion, 0, KEY_SET_VALUE, &key));
    // With the value deleted, the constructor falls back to its built-in default folder.
    RegDeleteValueA(key, "ProgramFilesDir");
    RegCloseKey(key);
    SetupContext setup(GetModuleHandleA(nullptr));
    EXPECT_STREQ("C:\\Program Files\\Corvane\\QuillMapper", setup.installDir);
}

TEST(SetupContext, ProgressWindowIsCentredOnTheDesktop)
{
    SetupContext setup(GetModuleHandleA(nullptr));
    currentSetup = &setup;
    setup.mode = RunMode::UninstallStage2;
    setup.LoadTitle(windowTitle);
    LoadStringA(setup.instance, kIdClassName, windowClassName, kStringSize);
    // The window class resource reads "SETUP", the class name the run tests search for among a
    // process's windows.
    EXPECT_STREQ("SETUP", windowClassName);
    RegisterProgressClass(setup.instance);
    ASSERT_EQ(1, setup.CreateProgressWindow(setup.instance));

    RECT desktop, rect;
    GetWindowRect(GetDesktopWindow(), &desktop);
    ASSERT_EQ(1024, desktop.right);
    ASSERT_EQ(768, desktop.bottom);
    GetWindowRect(setup.window, &rect);
    EXPECT_EQ(412, rect.left);
    // With a 1024 by 768 desktop and a 200 by 100 window, centring gives left (1024 - 200) / 2 =
    // 412 and top (768 - 100) / 2 = 334.
    EXPECT_EQ(334, rect.top);
    EXPECT_EQ(612, rect.right);
    EXPECT_EQ(434, rect.bottom);
    char title[kStringSize] = {};
    GetWindowTextA(setup.window, title, sizeof(title));
    EXPECT_STREQ("QuillMapper Uninstall", title);
    const LONG style = GetWindowLongA(setup.window, GWL_STYLE);
    // Of the five masked style bits, only popup, visible and caption may be set: no system menu
    // and no sizing frame.
    EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CAPTION),
              style & static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));

    setup.Refresh();
    setup.DestroyProgressWindow();
    // DestroyProgressWindow clears the window handle, which is what lets the next Refresh run
    // without a window.
    EXPECT_EQ(nullptr, setup.window);
    setup.Refresh();  // harmless without a window
    currentSetup = nullptr;
}

}  // namespace
