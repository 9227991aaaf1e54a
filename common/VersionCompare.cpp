/*
 * Splits each text into four saturated ints, with missing fields 0, and compares them in order;
 * the first unequal field decides.
 */
#include "VersionCompare.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kFieldCount = 4;

// The C locale's isspace set: space, and tab through carriage return.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// atoi over the characters [begin, end), saturating instead of overflowing.
int ReadField(const char* begin, const char* end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-'))
        negative = *begin++ == '-';
    long long value = 0;
    for (; begin < end && *begin >= '0' && *begin <= '9'; ++begin) {
        value = value * 10 + (*begin - '0');
        // Capping at INT_MAX + 1 keeps the sum small and lets "-2147483648" reach INT_MIN, while
        // "2147483648" reads INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

void SplitVersion(const char* text, int (&fields)[kFieldCount])
{
    for (int& field : fields)
        field = 0;
    if (!text)
        return;
    const char* end = text + std::strlen(text);
    const char* start = text;
    for (int index = 0; index < kFieldCount && start < end; ++index) {
        const char* searchFrom = index == 0 ? start : start + 1;
        const char* dot = searchFrom < end ? std::strchr(searchFrom, '.') : nullptr;
        const char* fieldEnd = dot ? dot : end;
        fields[index] = ReadField(start, fieldEnd);
        // With no dot left, start reaches end and the loop stops.
        start = dot ? dot + 1 : end;
    }
}

}  // namespace

int CompareVersions(const char* a, const char* b)
{
    int first[kFieldCount];
    int second[kFieldCount];
    SplitVersion(a, first);
    SplitVersion(b, second);
    for (int index = 0; index < kFieldCount; ++index) {
        if (first[index] != second[index])
            return first[index] < second[index] ? -1 : 1;
    }
    return 0;
}
