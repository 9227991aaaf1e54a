// The section grammar both programs share: the switches after "[SW]", the
// run log's "[LOG]" value, and which texts hold a section marker.
#include <gtest/gtest.h>

#include <string>

#include "CommandSections.h"

namespace {

// Flags are read only after the first "[SW]", so a flag before it counts for nothing, even one
// inside a "[LOG]" value. Both the marker and the flags match only in upper case.
TEST(RunSwitches, FlagsCountOnlyAfterTheSectionMarker)
{
    const struct {
        const char* line;
        int silent;
        int quiet;
        int noCab;
    } cases[] = {
        {"[SW]{SILENT}", 1, 0, 0},
        {"  [SW] other {SILENT} text", 1, 0, 0},
        {"[SW]x[SW]{SILENT}", 1, 0, 0},
        {"{SILENT}[SW]", 0, 0, 0},
        {"{SILENT}", 0, 0, 0},
        {"[sw]{silent}", 0, 0, 0},
        {"[SW]{silent}", 0, 0, 0},
        // {QUIET} implies {SILENT}.
        {"[SW]{QUIET}", 1, 1, 0},
        {"[SW]{SILENT}{QUIET}", 1, 1, 0},
        {"{QUIET}[SW]{SILENT}", 1, 0, 0},
        {"[SW]{quiet}", 0, 0, 0},
        {"[SW]{NOCAB}{QUIET}", 1, 1, 1},
        {"[LOG]C:\\a{QUIET}.log[SW]", 0, 0, 0},
        {"", 0, 0, 0},
        {nullptr, 0, 0, 0},
    };
    // A null line reads like an empty one, with every flag at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(null)");
        const RunSwitches switches = ReadRunSwitches(c.line);
        EXPECT_EQ(c.silent, switches.silent);
        EXPECT_EQ(c.quiet, switches.quiet);
        EXPECT_EQ(c.noCab, switches.noCab);
    }
}

TEST(LogSection, ValueRunsToTheNextSectionWithoutSurroundingQuotesOrBlanks)
{
    // With the 260-byte path buffer, 259 characters and the NUL fit; one more character is refused
    // rather than cut.
    const std::string long259(259, 'x');
    const struct {
        const char* name;
        std::string line;
        std::size_t limit;
        SectionValue read;
        std::string path;
    } cases[] = {
        {"at the end of the line", "[SW]{QUIET}[LOG]C:\\qm logs\\u.log", 599, SectionValue::Read, "C:\\qm logs\\u.log"},
        {"before the folder", "[OP]/B[LOG]C:\\u.log[FN]C:\\P", 599, SectionValue::Read, "C:\\u.log"},
        {"quoted", "[LOG]\"C:\\qm logs\\u.log\"", 599, SectionValue::Read, "C:\\qm logs\\u.log"},
        {"blanks around the quotes", "[LOG] \"C:\\u.log\"  [SW]{QUIET}", 599, SectionValue::Read, "C:\\u.log"},
        {"a lone quotation mark stays", "[LOG]\"C:\\u.log", 599, SectionValue::Read, "\"C:\\u.log"},
        {"bracket inside the path", "[LOG]C:\\logs [1]\\u.log", 599, SectionValue::Read, "C:\\logs [1]\\u.log"},
        {"empty", "[LOG][SW]{QUIET}", 599, SectionValue::Absent, ""},
        {"only blanks and quotes", "[LOG] \"\" ", 599, SectionValue::Absent, ""},
        {"absent", "[SW]{QUIET}", 599, SectionValue::Absent, ""},
        {"marker is case-sensitive", "[log]C:\\u.log", 599, SectionValue::Absent, ""},
        {"first marker counts", "[LOG]C:\\a.log[LOG]C:\\b.log", 599, SectionValue::Read, "C:\\a.log"},
        {"259 characters kept", "[LOG]" + long259, 599, SectionValue::Read, long259},
        {"260 characters refused", "[LOG]" + long259 + "y", 599, SectionValue::Refused, ""},
        {"cut by the line limit", std::string(590, ' ') + "[LOG]C:\\u.log", 599, SectionValue::Refused, ""},
        {"marker cut by the line limit", std::string(596, ' ') + "[LOG]C:\\u.log", 599, SectionValue::Absent, ""},
        {"no limit for the package", std::string(700, ' ') + "[LOG]C:\\u.log", static_cast<std::size_t>(-1),
         SectionValue::Read, "C:\\u.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer starts non-empty, so the cases expecting "" show that an absent or refused
        // value leaves the buffer empty.
        char path[260] = "garbage";
        EXPECT_EQ(c.read, ReadLogSection(c.line.c_str(), c.limit, path, sizeof(path)));
        EXPECT_EQ(c.path, path);
    }
}

TEST(SectionMarkers, AnyOfTheFourEndsAValue)
{
    EXPECT_TRUE(ContainsSectionMarker("C:\\a[LOG]b"));
    EXPECT_TRUE(ContainsSectionMarker("C:\\a[FN]"));
    EXPECT_TRUE(ContainsSectionMarker("[OP]"));
    EXPECT_TRUE(ContainsSectionMarker("x[SW]"));
    EXPECT_FALSE(ContainsSectionMarker("C:\\Apps [x]\\[log]\\[LOG"));
    const char line[] = "C:\\a [x][LOG]b[FN]c";
    // Index 8 is the "[" of "[LOG]". The earlier "[x]" is none of the four markers, so it is
    // passed over.
    EXPECT_EQ(line + 8, NextSection(line));
}

}  // namespace
