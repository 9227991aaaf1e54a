// The setup program's command-line grammar and the package's own switches and
// log, fed any line: the fields stay within their buffers and take only their
// values.
#include <cstring>

#include "CommandLine.h"
#include "FuzzInput.h"
#include "CommandSections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line = SplitTexts(data, size, 1)[0];
    const CommandLineFields fields = ParseSetupCommandLine(line.c_str());
    FUZZ_CHECK(std::memchr(fields.targetFile, '\0', sizeof(fields.targetFile)) != nullptr);
    FUZZ_CHECK(fields.silent == 0 || fields.silent == 1);
    FUZZ_CHECK(fields.noCab == 0 || fields.noCab == 1);
    const int mode = static_cast<int>(fields.mode);
    FUZZ_CHECK(mode >= 0 && mode <= 5);
    // A kept file name is a piece of the line, never made up.
    if (fields.targetFile[0])
        FUZZ_CHECK(line.find(fields.targetFile) != std::string::npos);

    FUZZ_CHECK(std::memchr(fields.logFile, '\0', sizeof(fields.logFile)) != nullptr);
    if (fields.logFile[0])
        FUZZ_CHECK(line.find(fields.logFile) != std::string::npos);

    // The package reads its whole line.
    const RunSwitches switches = ReadRunSwitches(line.c_str());
    FUZZ_CHECK(switches.silent == 0 || switches.silent == 1);
    FUZZ_CHECK(switches.quiet == 0 || switches.silent == 1);
    if (switches.silent)
        FUZZ_CHECK(line.find("[SW]") != std::string::npos);
    char log[260];
    if (ReadLogSection(line.c_str(), static_cast<std::size_t>(-1), log, sizeof(log)) == SectionValue::Read)
        FUZZ_CHECK(log[0] && line.find(log) != std::string::npos);
    return 0;
}
