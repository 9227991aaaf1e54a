#include "UpdateList.h"

#include <cctype>
#include <cstring>

#include "Bounded.h"

void ComplementText(char* text)
{
    if (!text)
        return;
    // The length first: a complemented 0xFF byte becomes a NUL.
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(~static_cast<unsigned char>(text[i]));
}

bool ComposeListUrl(const char* host, char* url, std::size_t size)
{
    // "http://%s/Updates.txt", every character but the placeholder
    // complemented, so that the address does not read plainly in the program.
    static const char kListUrlTemplate[] = "\x97\x8b\x8b\x8f\xc5\xd0\xd0"
                                           "%s"
                                           "\xd0\xaa\x8f\x9b\x9e\x8b\x9a\x8c\xd1\x8b\x87\x8b";
    char hidden[kHostNameSize];
    if (size == 0)
        return false;
    if (!host || !CopyBounded(hidden, host)) {
        url[0] = '\0';
        return false;
    }
    ComplementText(hidden);
    if (!FormatBounded(url, size, kListUrlTemplate, hidden))
        return false;
    ComplementText(url);
    return true;
}

UpdateKeys ChooseUpdateKeys(const char* language)
{
    static const struct {
        const char* language;
        UpdateKeys keys;
    } localized[] = {
        {"French", {"DX3_French", "DX5_French"}},
        {"Spanish", {"DX3_Spanish", "DX5_Spanish"}},
        {"German", {"DX3_German", "DX5_German"}},
    };
    for (const auto& entry : localized)
        if (language && std::strcmp(language, entry.language) == 0)
            return entry.keys;
    return {"DX3", "DX5"};
}

namespace {

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the next white-space separated token into token (limit characters
// plus NUL). At the end of the list it returns false and leaves token as it
// was. A token that does not fit is read to its end, leaves token empty and
// sets *tooLong.
bool ReadToken(std::FILE* list, char* token, std::size_t limit, bool* tooLong)
{
    int c = std::fgetc(list);
    while (c != EOF && IsBlank(c))
        c = std::fgetc(list);
    if (c == EOF)
        return false;
    std::size_t length = 0;
    for (; c != EOF && !IsBlank(c); c = std::fgetc(list)) {
        if (length == limit)
            *tooLong = true;
        else
            token[length++] = static_cast<char>(c);
    }
    token[*tooLong ? 0 : length] = '\0';
    return true;
}

}  // namespace

void ReadUpdateRecords(std::FILE* list, const UpdateKeys& keys, char* dx3Url, char* dx5Url)
{
    char key[kMaxKeyLength + 1];
    char second[kMaxSecondLength + 1];
    char address[kMaxAddressLength + 1];
    for (;;) {
        bool tooLong = false;
        // A record cut short by the end of the list (a truncated download)
        // names no address of its own: it is not taken, rather than pairing
        // its key with the address of the record before it.
        if (!ReadToken(list, key, kMaxKeyLength, &tooLong) || !ReadToken(list, second, kMaxSecondLength, &tooLong) ||
            !ReadToken(list, address, kMaxAddressLength, &tooLong))
            return;
        if (tooLong)
            continue;
        if (std::strcmp(key, keys.dx3) == 0)
            std::memcpy(dx3Url, address, std::strlen(address) + 1);
        if (std::strcmp(key, keys.dx5) == 0)
            std::memcpy(dx5Url, address, std::strlen(address) + 1);
    }
}

bool IsHttpUrl(const char* url)
{
    static const char kScheme[] = "http://";
    const std::size_t schemeLength = sizeof(kScheme) - 1;
    if (!url)
        return false;
    for (std::size_t i = 0; i < schemeLength; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i])
            return false;
    if (url[schemeLength] == '\0')
        return false;
    for (const char* p = url; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c == 0x7F)
            return false;
    }
    return true;
}
