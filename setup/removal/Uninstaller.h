// The worker object of the two uninstall stages.
#pragma once

class Uninstaller {
public:
    Uninstaller() : mainEntryFound(0), proEntryFound(0) {}
    virtual ~Uninstaller() {}
    Uninstaller(const Uninstaller&) = delete;
    Uninstaller& operator=(const Uninstaller&) = delete;

    // Removes the product (second stage) or hands over to a temporary copy
    // (first stage); 1 on success.
    int RunUninstall(const char* installDir, int secondStage, int silent);

    int mainEntryFound;
    int proEntryFound;
};
