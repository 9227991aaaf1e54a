// The byte complement and the update list's address composed from any host.
#include <cstring>

#include "FuzzInput.h"
#include "UpdateList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> texts = SplitTexts(data, size, 2);
    const std::string& host = texts[0];

    // Twice gives the text back, unless a 0xFF byte became the end.
    std::string round = texts[1];
    ComplementText(&round[0]);
    ComplementText(&round[0]);
    if (texts[1].find('\xff') == std::string::npos)
        FUZZ_CHECK(round == texts[1]);

    // Sizes from tiny to the program's 2084 bytes.
    const std::size_t urlSize = size ? 1 + data[0] * 9u : 2084;
    std::vector<char> url(urlSize, 'x');
    if (ComposeListUrl(host.c_str(), url.data(), url.size())) {
        // A 0xFF in the host ends it early: complemented, it was a NUL.
        const std::string kept = host.substr(0, host.find('\xff'));
        FUZZ_CHECK(std::string(url.data()) == "http://" + kept + "/Updates.txt");
    } else {
        FUZZ_CHECK(url[0] == '\0');
    }
    return 0;
}
