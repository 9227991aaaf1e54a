// The sections this run hands to a later stage it starts: the caller's
// option, switches and folder, and this run's log (RunLogPath).
#pragma once
#include <cstddef>

#include "StageArguments.h"

// AppendStageArguments with the run log as the log section; a log that
// cannot go along is left out with a line in the log, never stopping the run.
StageLine HandOverArguments(char* line, std::size_t size, std::size_t logLimit, StageArguments arguments);
