/*
 * Puts this run's log path into the sections and notes in the log when that path had to be left
 * out.
 */
#include "StageHandOver.h"

#include "Log.h"

StageLine HandOverArguments(char* line, std::size_t size, std::size_t logLimit, StageArguments arguments)
{
    // The arguments are a copy, so the caller's struct is untouched.
    arguments.logFile = RunLogPath();
    const StageLine composed = AppendStageArguments(line, size, logLimit, arguments);
    if (composed == StageLine::LogDropped)
        LogFormat("the log is not handed on (its path holds \"[\" or the command line would be too long): %s", line);
    return composed;
}
