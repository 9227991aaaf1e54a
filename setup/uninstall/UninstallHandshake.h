// The two uninstall stages in step, so that whoever waits for the first stage
// (a deployment service running "QuietUninstallString", the package) learns
// the outcome only once the installation is gone: the first stage hands its
// process id to the second, the second signals "started" at once and "done"
// with its result once everything but the installed Setup.exe (the running
// first stage) is removed; the first stage then ends with that result, and
// the second deletes Setup.exe and the folder. The events and the result are
// named after the first stage's process id, so two uninstalls never mix.
#pragma once
#include <windows.h>

#include "Handle.h"

// How long the first stage gives the second to signal that it started.
constexpr DWORD kSecondStageStartMs = 30000;
// How long the second stage gives the first to end once it signalled "done".
constexpr DWORD kFirstStageEndMs = 60000;

class FirstStageHandshake {
public:
    // Creates the events and the result for this process.
    FirstStageHandshake();
    FirstStageHandshake(const FirstStageHandshake&) = delete;
    FirstStageHandshake& operator=(const FirstStageHandshake&) = delete;

    bool Ready() const { return started_.Valid() && done_.Valid() && result_.Valid(); }

    // Waits for the second stage, whose process is secondStage: at most
    // kSecondStageStartMs for "started", then without limit for "done" or the
    // process's end. Returns the second stage's result, or kExitFatal when it
    // did not start in time or ended without one.
    int WaitForSecondStage(HANDLE secondStage);

private:
    KernelHandle started_;
    KernelHandle done_;
    KernelHandle result_;
};

class SecondStageHandshake {
public:
    // Opens the first stage's events, result and process and signals
    // "started"; inactive for id 0 or when they cannot be opened (a first
    // stage that waits for nothing). While active and not done, boxes are
    // held (HoldReports): the first stage waits meanwhile.
    explicit SecondStageHandshake(unsigned long firstStageId);
    ~SecondStageHandshake();
    SecondStageHandshake(const SecondStageHandshake&) = delete;
    SecondStageHandshake& operator=(const SecondStageHandshake&) = delete;

    bool Active() const { return done_.Valid() && result_.Valid(); }

    // Hands the result to the first stage and signals "done"; then shows the
    // boxes held.
    void SignalDone(int result);

    // Waits at most kFirstStageEndMs for the first stage's process to end;
    // true when it has.
    bool WaitForFirstStageEnd();

private:
    KernelHandle done_;
    KernelHandle result_;
    KernelHandle firstStage_;
    bool holding_ = false;
};
