// qm-makecab: writes one cabinet with one folder from a list of files.
// Exit codes: 0 written; 1 refused or failed (nothing written); 2 a bad
// command line.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CabinetWriter.h"
#include "CommandLine.h"
#include "InputPlan.h"

int main(int argc, char** argv)
{
    MakeCabOptions options;
    const std::string usageError = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!usageError.empty()) {
        std::fprintf(stderr, "qm-makecab: %s\n%s", usageError.c_str(), kUsage);
        return 2;
    }
    std::vector<PlannedFile> files;
    const std::string refusal = PlanInputs(options.inputs, files);
    if (!refusal.empty()) {
        std::fprintf(stderr, "qm-makecab: %s; nothing written\n", refusal.c_str());
        return 1;
    }
    try {
        WriteCabinet(options, files);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qm-makecab: %s; nothing written\n", error.what());
        return 1;
    }
    return 0;
}
