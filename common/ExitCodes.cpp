/*
 * Turns an exit code into a few words for the log by scanning a static table that pairs each
 * exit-code constant with its phrase; a code missing from the table gets "unknown".
 */
#include "ExitCodes.h"

const char* ExitCodeMeaning(int code)
{
    // The table is static, so it is built once and its strings outlive every call, letting callers
    // keep the returned pointer.
    static const struct {
        int code;
        const char* meaning;
    } kMeanings[] = {
        {kExitSuccess, "success"},
        {kExitPrerequisiteMissing, "installed, a prerequisite is missing"},
        {kExitPayloadFailed, "the payload could not be unpacked"},
        {kExitDeploymentFailed, "deployment failed"},
        {kExitRegistrationFailed, "registration failed"},
        {kExitUninstallRefused, "uninstall refused"},
        {kExitUninstallIncomplete, "uninstall left items behind"},
        {kExitUpdateServer, "update server unreachable or failing"},
        {kExitUpdateDownload, "update download failed"},
        {kExitUpdateVerification, "update failed verification"},
        {kExitUpdateRefused, "update refused"},
        {kExitDiskFull, "disk full"},
        {kExitFatal, "fatal error"},
        {kExitInstallerBusy, "another installation is running"},
        {kExitUnsupportedPlatform, "platform not supported"},
        {kExitNewerInstalled, "a newer version is installed"},
    };
    // A linear scan over the table's 16 entries; the first matching code wins.
    for (const auto& entry : kMeanings) {
        if (entry.code == code)
            return entry.meaning;
    }
    // For example, 3010 matches no entry and ends here.
    return "unknown";
}
