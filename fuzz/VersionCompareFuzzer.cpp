// Version comparison on any texts: an order, whatever the input.
#include "FuzzInput.h"
#include "VersionCompare.h"

// Every property must hold for any three texts, whatever their bytes, with equal versions reading
// as 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> texts = SplitTexts(data, size, 3);
    const char* a = texts[0].c_str();
    const char* b = texts[1].c_str();
    const char* c = texts[2].c_str();
    const int ab = CompareVersions(a, b);
    FUZZ_CHECK(ab == -1 || ab == 0 || ab == 1);
    FUZZ_CHECK(CompareVersions(a, a) == 0);
    // Swapping the arguments must flip the sign: an ab of 1 needs CompareVersions(b, a) to be -1.
    FUZZ_CHECK(CompareVersions(b, a) == -ab);
    const int bc = CompareVersions(b, c);
    // Transitivity: a not above b and b not above c must give a not above c.
    if (ab <= 0 && bc <= 0)
        FUZZ_CHECK(CompareVersions(a, c) <= 0);
    // A null pointer must compare exactly as an empty text does.
    if (texts[0].empty())
        FUZZ_CHECK(CompareVersions(nullptr, b) == ab);
    return 0;
}
