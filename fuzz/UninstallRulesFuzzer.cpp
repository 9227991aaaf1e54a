// The uninstall's folder rules and the second stage's command line: a folder
// taken as plausible has the shape of one, and a composed command line hands
// the second stage exactly the installation folder.
#include <cctype>
#include <cstring>

#include "CommandLine.h"
#include "FuzzInput.h"
#include "UninstallPathRules.h"

namespace {

bool HasParentStep(const std::string& folder)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = folder.find('\\', start);
        const std::string part = folder.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "." || part == "..")
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int silent = data[0] & 1;
    const std::vector<std::string> texts = SplitTexts(data + 1, size - 1, 3);
    const std::string& folder = texts[0];
    const std::string& path = texts[1];
    const std::string& copyPath = texts[2];

    if (IsPlausibleInstallFolder(folder.c_str())) {
        FUZZ_CHECK(folder.size() > 3 && folder[1] == ':' && folder[2] == '\\');
        FUZZ_CHECK(folder.back() != '\\' && !HasParentStep(folder));
        FUZZ_CHECK(FolderHolds(folder.c_str(), folder.c_str()));
    }
    // Held paths start with the folder (trailing backslashes aside), in any case.
    if (FolderHolds(folder.c_str(), path.c_str())) {
        const std::size_t length = folder.find_last_not_of('\\') + 1;
        FUZZ_CHECK(length > 0 && path.size() >= length);
        for (std::size_t i = 0; i < length; ++i)
            FUZZ_CHECK(std::tolower(static_cast<unsigned char>(path[i])) ==
                       std::tolower(static_cast<unsigned char>(folder[i])));
    }

    char command[kCommandLineLimit + 1];
    StageArguments switches;
    switches.silent = silent;
    const StageLine composed =
        ComposeSecondStageCommand(command, sizeof(command), copyPath.c_str(), folder.c_str(), 0, switches);
    if (composed != StageLine::Composed) {
        FUZZ_CHECK(command[0] == '\0');
        return 0;
    }
    const CommandLineFields fields = ParseSetupCommandLine(command);
    FUZZ_CHECK(fields.mode == RunMode::UninstallStage2);
    if (folder.size() <= static_cast<std::size_t>(kFileNameLimit))
        FUZZ_CHECK(folder == fields.targetFile);
    else
        FUZZ_CHECK(fields.targetFile[0] == '\0');
    if (silent)
        FUZZ_CHECK(fields.silent == 1);
    return 0;
}
