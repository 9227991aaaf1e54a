/*
 * Builds one run-log line from a local time stamp, a program name, a process id and UTF-16 text.
 * ComposeStart writes the stamped start of the line. Then NextCharacter reads each character,
 * joining surrogate pairs, and EncodeCharacter writes it as UTF-8 or as an escape. This goes on
 * until the text ends or the next character would reach the reserved tail, whose bytes are always
 * left for the cut mark, the line end and the NUL.
 */
#include "LogLine.h"

#include <cstring>

#include "Bounded.h"

namespace {

const char kCut[] = "...";
const char kLineEnd[] = "\r\n";
constexpr char32_t kReplacement = 0xFFFD;

bool IsTrailingSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The character at text[*index], advancing past it (two units for a pair).
char32_t NextCharacter(const char16_t* text, std::size_t length, std::size_t* index)
{
    const char32_t unit = text[(*index)++];
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit;
    // A lone low surrogate, or a high one at the end or before a non-low unit, gives U+FFFD and
    // uses up only that one unit.
    if (unit >= 0xDC00 || *index >= length || text[*index] < 0xDC00 || text[*index] > 0xDFFF)
        return kReplacement;
    const char32_t low = text[(*index)++];
    // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

// The bytes written for one character: an escape for control characters,
// else its UTF-8 form. Returns their number (at most 4).
std::size_t EncodeCharacter(char32_t c, char (&out)[4])
{
    if (c == U'\n' || c == U'\r') {
        out[0] = '\\';
        out[1] = c == U'\n' ? 'n' : 'r';
        return 2;
    }
    // Tab passes through as it is; DEL and every other C0 control become "?".
    if ((c < 0x20 && c != U'\t') || c == 0x7F) {
        out[0] = '?';
        return 1;
    }
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

bool ComposeStart(char* buffer, std::size_t size, const LogTime& time, const char* program, unsigned long processId)
{
    // The offset is split into a sign and its size: -330 minutes is written as "-05:30".
    const int offset = time.offsetMinutes < 0 ? -time.offsetMinutes : time.offsetMinutes;
    return FormatBounded(buffer, size, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d %s %lu ", time.year, time.month,
                         time.day, time.hour, time.minute, time.second, time.millisecond,
                         time.offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60, program, processId);
}

}  // namespace

std::size_t ComposeLogLine(char* buffer, std::size_t size, const LogTime& time, const char* program,
                           unsigned long processId, const char16_t* text, std::size_t length)
{
    // Room kept for the cut mark, the line end and the NUL.
    constexpr std::size_t kReserve = sizeof(kCut) - 1 + sizeof(kLineEnd);
    // kReserve is 3 + 3 = 6 bytes ("..." plus CR, LF and NUL), so the start is formatted into size
    // - 6 bytes.
    if (size <= kReserve || !ComposeStart(buffer, size - kReserve, time, program, processId))
        return 0;
    // This trimming comes before encoding, so a trailing CR LF never turns into a visible "\r\n".
    while (length > 0 && IsTrailingSpace(text[length - 1]))
        --length;
    std::size_t used = std::strlen(buffer);
    for (std::size_t index = 0; index < length;) {
        char bytes[4];
        const std::size_t count = EncodeCharacter(NextCharacter(text, length, &index), bytes);
        // The check is made for each whole character, so a multi-byte form is never split before
        // "...".
        if (used + count > size - kReserve) {
            std::memcpy(buffer + used, kCut, sizeof(kCut) - 1);
            used += sizeof(kCut) - 1;
            break;
        }
        std::memcpy(buffer + used, bytes, count);
        used += count;
    }
    std::memcpy(buffer + used, kLineEnd, sizeof(kLineEnd));
    return used + sizeof(kLineEnd) - 1;
}
