/*
 * Reads a line split into sections by the markers [OP], [SW], [FN] and [LOG], where each value
 * runs from its marker to the nearest following marker or the end of the line. ReadSectionValue
 * takes one value within a length limit, ReadRunSwitches looks for brace switches after [SW], and
 * ReadLogSection trims the [LOG] value.
 */
#include "CommandSections.h"

#include <cstring>

namespace {

const char* const kMarkers[] = {"[OP]", "[SW]", "[FN]", "[LOG]"};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Removes surrounding blanks, then one surrounding pair of quotation marks.
void TrimLogPath(char* path)
{
    std::size_t begin = 0;
    std::size_t end = std::strlen(path);
    while (begin < end && IsBlank(path[begin]))
        ++begin;
    while (end > begin && IsBlank(path[end - 1]))
        --end;
    // The length of at least 2 keeps a lone quotation mark from counting as both ends of a pair.
    if (end - begin >= 2 && path[begin] == '"' && path[end - 1] == '"') {
        ++begin;
        --end;
    }
    std::memmove(path, path + begin, end - begin);
    path[end - begin] = '\0';
}

}  // namespace

const char* NextSection(const char* text)
{
    const char* first = nullptr;
    // The earliest match of any marker wins, whatever its place in kMarkers.
    for (const char* marker : kMarkers) {
        const char* found = std::strstr(text, marker);
        if (found && (!first || found < first))
            first = found;
    }
    return first;
}

bool ContainsSectionMarker(const char* text)
{
    return NextSection(text) != nullptr;
}

RunSwitches ReadRunSwitches(const char* line)
{
    RunSwitches switches;
    const char* section = line ? std::strstr(line, "[SW]") : nullptr;
    if (!section)
        return switches;
    // Each switch is searched from [SW] to the end of the line, so one written in a later section
    // also counts.
    switches.noCab = std::strstr(section, "{NOCAB}") ? 1 : 0;
    switches.quiet = std::strstr(section, "{QUIET}") ? 1 : 0;
    // {QUIET} implies silent as well.
    switches.silent = switches.quiet || std::strstr(section, "{SILENT}") ? 1 : 0;
    return switches;
}

SectionValue ReadSectionValue(const char* line, std::size_t lineLimit, const char* marker, char* value,
                              std::size_t size)
{
    if (size > 0)
        value[0] = '\0';
    const char* found = line ? std::strstr(line, marker) : nullptr;
    const std::size_t markerLength = std::strlen(marker);
    if (!found || static_cast<std::size_t>(found - line) + markerLength > lineLimit)
        return SectionValue::Absent;
    // The end is looked for in the whole line, so that a marker cut by the
    // limit still ends the value; a value that runs past the limit was cut.
    const char* begin = found + markerLength;
    const char* end = NextSection(begin);
    if (!end)
        end = begin + std::strlen(begin);
    const std::size_t length = static_cast<std::size_t>(end - begin);
    // For "[FN]abc" with lineLimit 6 the value ends at 7, past the limit, so it is Refused rather
    // than cut to "ab".
    if (static_cast<std::size_t>(end - line) > lineLimit || length >= size)
        return SectionValue::Refused;
    // A marker followed at once by another, as in "[FN][LOG]x", reads as Absent.
    if (length == 0)
        return SectionValue::Absent;
    std::memcpy(value, begin, length);
    value[length] = '\0';
    return SectionValue::Read;
}

SectionValue ReadLogSection(const char* line, std::size_t lineLimit, char* path, std::size_t size)
{
    const SectionValue read = ReadSectionValue(line, lineLimit, "[LOG]", path, size);
    if (read != SectionValue::Read)
        return read;
    TrimLogPath(path);
    // A value of only blanks or an empty pair of quotation marks counts as Absent.
    return path[0] ? SectionValue::Read : SectionValue::Absent;
}
