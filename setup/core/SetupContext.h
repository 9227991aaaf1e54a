// The setup program's one run-time record, reached everywhere through
// currentSetup, and the operations that belong to it.
#pragma once
#include <windows.h>

#include "CommandLine.h"

constexpr int kPathSize = MAX_PATH;   // 260
constexpr int kStringSize = 100;      // string resources
constexpr int kCommandSize = 600;     // command lines and registry texts

// Resource ids of the setup program.
constexpr int kIdServer = 130;
constexpr int kIdVersion = 129;
constexpr int kIdLanguage = 144;
constexpr int kIdTitleSetup = 103;
constexpr int kIdClassName = 109;
constexpr int kIdTitleUninstall = 110;
constexpr int kIdTitleUpdate = 111;
constexpr int kIdIconLarge = 107;
constexpr int kIdIconSmall = 108;

class SetupContext {
public:
    explicit SetupContext(HINSTANCE instance);
    virtual ~SetupContext();
    SetupContext(const SetupContext&) = delete;
    SetupContext& operator=(const SetupContext&) = delete;

    // Reads "SERVER" and then "QM_VERSION"; 1 when both were found.
    int LoadResources();
    // Sets silent, noCab, mode and targetFile; always 1.
    int ParseCommandLine(const char* commandLine);
    // Loads the title of the current mode into a 100-character buffer;
    // returns LoadStringA's result.
    int LoadTitle(char* title);

    // Progress window.
    int CreateProgressWindow(HINSTANCE instance);
    void Paint();
    void Refresh();
    void DestroyProgressWindow();

    // Does the work of the run; always 0.
    int Run();
    // Installation mode: deploys, checks prerequisites, posts the quit message.
    void RunInstall();
    // Opens address in a browser; 1 when one was started.
    int OpenUrl(const char* address);

    char* serverHost;
    char* productVersion;
    char* targetFile;
    int silent;
    int noCab;
    int showExtracting;
    HINSTANCE instance;
    char installDir[kPathSize];
    HWND window;
    RunMode mode;

private:
    void RunUpdateStage2(class Updater& updater);
};

extern SetupContext* currentSetup;

// Title and window class name ("SETUP") of the progress window.
extern char windowTitle[kStringSize];
extern char windowClassName[kStringSize];

// Copies the custom resource (type name, numeric id) of the program (or of
// module, such as another program loaded as data) into a new NUL-terminated
// block owned by the caller (delete[]); 0 when it is missing, and text is then
// left untouched.
int LoadResourceText(const char* type, int id, char** text, HMODULE module = nullptr);

void RegisterProgressClass(HINSTANCE instance);

// Refreshes the progress window when the run has one; for long steps.
void RefreshProgress();

// 1 when the processor has the MMX feature.
int HasMmx();
