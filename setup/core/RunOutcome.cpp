/*
 * Keeps the first failure code that the run's steps note, and logs every one.
 */
#include "RunOutcome.h"

#include "ExitCodes.h"
#include "Log.h"

namespace {

// The setup program runs on one thread.
int firstFailure = kExitSuccess;

}  // namespace

void NoteFailure(int exitCode)
{
    LogFormat("failure: %d (%s)", exitCode, ExitCodeMeaning(exitCode));
    // Noting kExitSuccess itself changes nothing.
    if (firstFailure == kExitSuccess)
        firstFailure = exitCode;
}

bool FailureNoted()
{
    return firstFailure != kExitSuccess;
}

int NotedFailure(int fallback)
{
    return FailureNoted() ? firstFailure : fallback;
}
