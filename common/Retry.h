// The one retry of both programs: a step tried a number of times with a pause
// between attempts, for files that another process may still hold.
#pragma once
#include <windows.h>

// The pause after a failed attempt on a file that may still be in use.
constexpr unsigned kInUsePauseMs = 50;
// Attempts per file: the working folder's (the package's clean-up and the
// stale folder a fresh one replaces), the installation's (the deployment's
// copies and the uninstall's deletions), and the update's clean-up, which
// waits out the second stage running from the folder it deletes.
constexpr int kWorkFolderAttempts = 10;
constexpr int kInstallFolderAttempts = 50;
constexpr int kUpdateCleanUpAttempts = 100;

enum class Attempt { Done, Again, GiveUp };

struct RetryOptions {
    int attempts = 1;                 // at least one
    unsigned pauseMs = kInUsePauseMs;
    bool pauseAfterLast = false;      // the last failed attempt is followed by a pause too
};

// Runs attempt until it answers Done or GiveUp, at most options.attempts
// times, pausing after each failed attempt but the last (or after every one,
// with pauseAfterLast). True once it is done.
template <typename Step>
bool Retry(const RetryOptions& options, Step attempt)
{
    const int attempts = options.attempts > 0 ? options.attempts : 1;
    for (int i = 0; i < attempts; ++i) {
        const Attempt result = attempt();
        if (result != Attempt::Again)
            return result == Attempt::Done;
        if (i + 1 < attempts || options.pauseAfterLast)
            Sleep(options.pauseMs);
    }
    return false;
}
