// Texts read from other programs' registry entries: a browser's open command
// and an older release's uninstall entry. Results stay in their buffers and
// keep what they promise.
#include <cstring>

#include "BrowserCommand.h"
#include "FuzzInput.h"
#include "OldReleases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> texts = SplitTexts(data, size, 2);
    const std::string& command = texts[0];
    const std::string& address = texts[1];

    const std::size_t browserSize = size ? 1 + (data[0] * 8u) % kBrowserCommandSize : kBrowserCommandSize;
    std::vector<char> browser(browserSize, 'x');
    if (BuildBrowserCommand(command.c_str(), address.c_str(), browser.data(), browser.size())) {
        const std::string built(browser.data());
        FUZZ_CHECK(built.size() < browserSize);
        const std::string tail = " \"" + address + "\"";
        FUZZ_CHECK(built.size() >= tail.size() && built.compare(built.size() - tail.size(), tail.size(), tail) == 0);
        // Before the address: the command's program path, up to its ".exe",
        // in quotation marks whether or not the command quoted it.
        const std::string quoted = built.substr(0, built.size() - tail.size());
        FUZZ_CHECK(quoted.size() >= 6 && quoted.front() == '"' && quoted.back() == '"');
        const std::string program = quoted.substr(1, quoted.size() - 2);
        const std::size_t from = (!command.empty() && command[0] == '"') ? 1 : 0;
        FUZZ_CHECK(command.compare(from, program.size(), program) == 0);
        const std::string ending = program.substr(program.size() - 4);
        FUZZ_CHECK(ending == ".exe" || ending == ".EXE");
    }

    NamesProduct(command.c_str());
    IsOldRelease(command.c_str());
    char silent[600];
    if (MakeOldUninstallSilent(command.c_str(), silent, sizeof(silent))) {
        const std::string made(silent);
        FUZZ_CHECK(made.size() == command.size() || made.size() == command.size() + 3);
    } else {
        FUZZ_CHECK(silent[0] == '\0');
    }
    return 0;
}
