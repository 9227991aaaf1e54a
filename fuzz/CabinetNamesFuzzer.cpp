// The cabinet entry-name rules on any folder and stored name: a name taken as
// safe never leaves the destination, and every composition stays in bounds.
#include <cstring>

#include "ExtractionPaths.h"
#include "FuzzInput.h"

namespace {

// Independent of the rules' own code: no root, drive, stream or parent step.
bool StaysInside(const std::string& name)
{
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find_first_of("\\/", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.find_first_not_of(". ") == std::string::npos)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> texts = SplitTexts(data, size, 2);
    const std::string& folder = texts[0];
    const std::string& name = texts[1];

    const bool safe = IsSafeEntryName(name.c_str());
    if (safe)
        FUZZ_CHECK(StaysInside(name));

    char target[kCabinetTextSize];
    if (ComposeTargetPath(target, folder.c_str(), name.c_str())) {
        FUZZ_CHECK(safe);
        FUZZ_CHECK(target == folder + name);
    } else {
        FUZZ_CHECK(target[0] == '\0');
    }

    char parent[kCabinetTextSize];
    if (folder.size() < sizeof(parent)) {
        std::memcpy(parent, folder.c_str(), folder.size() + 1);
        CutToParentFolder(parent);
        FUZZ_CHECK(folder.compare(0, std::strlen(parent), parent) == 0);
    }

    char bare[kCabinetTextSize];
    char cabinetFolder[kCabinetTextSize];
    if (SplitCabinetPath(folder.c_str(), bare, cabinetFolder))
        FUZZ_CHECK(std::string(cabinetFolder) + bare == folder);
    return 0;
}
