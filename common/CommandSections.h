// The sections of both programs' command lines: "[OP]" (the option), "[SW]"
// (the switches), "[LOG]" (the run log) and "[FN]" (the folder), each found
// anywhere in a flat line, the first occurrence counting. Platform-free.
#pragma once
#include <cstddef>

// The first section marker ("[OP]", "[SW]", "[FN]" or "[LOG]") in text, or
// null. A "[" that begins none of them belongs to the text (a folder such as
// "C:\Apps [x]").
const char* NextSection(const char* text);

// True when text holds a section marker: such a folder or file cannot be a
// section's value on a command line, as the value would end there.
bool ContainsSectionMarker(const char* text);

struct RunSwitches {
    int silent = 0;
    int noCab = 0;
    // No box and no window at all; implies silent.
    int quiet = 0;
};

// The flags "{SILENT}", "{NOCAB}" and "{QUIET}" anywhere after the first
// "[SW]" (case-sensitive); none without "[SW]". A null line counts as empty.
RunSwitches ReadRunSwitches(const char* line);

enum class SectionValue { Absent, Read, Refused };

// The value of the first marker that ends within the first lineLimit
// characters of line: the text after it up to the next section marker or the
// end of the line, blanks and quotation marks included. Refused (value empty)
// when it runs past lineLimit, where the line was cut, or does not fit in
// size bytes; Absent (value empty) for a missing or empty value.
SectionValue ReadSectionValue(const char* line, std::size_t lineLimit, const char* marker, char* value,
                              std::size_t size);

// The "[LOG]" value, read like any section's, then without surrounding blanks
// and one surrounding pair of quotation marks.
SectionValue ReadLogSection(const char* line, std::size_t lineLimit, char* path, std::size_t size);
