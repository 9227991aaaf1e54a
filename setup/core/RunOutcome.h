// The run's exit code as its steps learn it (ExitCodes.h): the first failure
// a step notes is the cause a caller is told, not the failures that follow
// from it ("Installation could not be completed" after a copy error).
#pragma once

// Notes a failure of the run, with its code; the first one noted counts.
// Also goes to the run log.
void NoteFailure(int exitCode);

bool FailureNoted();

// The first failure noted; fallback when none was.
int NotedFailure(int fallback);
