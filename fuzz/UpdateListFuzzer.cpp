// The update list as downloaded: any bytes, read through a real stream. The
// addresses taken are whole tokens within their limit.
#include <cstring>

#include "FuzzInput.h"
#include "UpdateList.h"

namespace {

void CheckAddress(const char* url)
{
    if (std::strcmp(url, "unset") == 0)
        return;
    FUZZ_CHECK(std::strlen(url) <= kMaxAddressLength);
    for (const char* p = url; *p; ++p)
        FUZZ_CHECK(!std::strchr(" \t\n\r\v\f", *p));
    IsHttpUrl(url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const languages[] = {"English", "French", "Spanish", "German", nullptr};
    if (size == 0)
        return 0;
    const char* language = languages[data[0] % 5];
    std::FILE* list = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "r");
    if (!list)
        return 0;
    char dx3[kMaxAddressLength + 1] = "unset";
    char dx5[kMaxAddressLength + 1] = "unset";
    ReadUpdateRecords(list, ChooseUpdateKeys(language), dx3, dx5);
    std::fclose(list);
    CheckAddress(dx3);
    CheckAddress(dx5);
    return 0;
}
