/*
 * Composes the sections at most twice: first with the log under the caller's tighter limit, then
 * without it within the whole buffer. A folder carrying a section marker stops it before either
 * try.
 */
#include "StageArguments.h"

#include <cstring>

#include "Bounded.h"
#include "CommandSections.h"

namespace {

// Composes the arguments, with or without the log, after line's own text,
// keeping the line within limit characters.
bool Compose(char* line, std::size_t size, std::size_t limit, const StageArguments& arguments, bool withLog)
{
    const std::size_t used = std::strlen(line);
    const bool log = withLog && arguments.logFile && arguments.logFile[0];
    // {QUIET} implies {SILENT}, so either switch writes [SW]{SILENT}.
    const bool switches = arguments.silent || arguments.quiet;
    if (!arguments.option && !switches && !log && !arguments.folder)
        return true;
    // end counts the terminator: a limit of 599 in a 1024-byte buffer gives 600 bytes, and 100
    // characters already used leave 500 for the sections.
    const std::size_t end = limit < size ? limit + 1 : size;
    return used < end &&
           FormatBounded(line + used, end - used, " %s%s%s%s%s%s%s%s", arguments.option ? "[OP]" : "",
                         arguments.option ? arguments.option : "", switches ? "[SW]{SILENT}" : "",
                         arguments.quiet ? "{QUIET}" : "", log ? "[LOG]" : "", log ? arguments.logFile : "",
                         arguments.folder ? "[FN]" : "", arguments.folder ? arguments.folder : "");
}

}  // namespace

StageLine AppendStageArguments(char* line, std::size_t size, std::size_t logLimit, const StageArguments& arguments)
{
    if (arguments.folder && ContainsSectionMarker(arguments.folder))
        return StageLine::BreaksSections;
    const bool hasLog = arguments.logFile && arguments.logFile[0];
    // A log path holding "[" is left out even when it would fit.
    if (hasLog && !std::strchr(arguments.logFile, '[') && Compose(line, size, logLimit, arguments, true))
        return StageLine::Composed;
    // The whole buffer is the limit here, so logLimit no longer applies.
    if (!Compose(line, size, size, arguments, false))
        return StageLine::TooLong;
    return hasLog ? StageLine::LogDropped : StageLine::Composed;
}
