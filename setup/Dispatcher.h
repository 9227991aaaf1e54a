// The run-mode dispatcher: the one call that does the work of a run, on top
// of the install, uninstall and update modes.
#pragma once
#include "SetupContext.h"

// Stops the application (but for the clean-up), does the work of setup's
// mode, shows the mode's final message and, after the second update stage,
// starts the updated application and the clean-up stage. Returns the run's
// exit code (ExitCodes.h).
int Run(SetupContext& setup);

// 1 when the processor has the MMX feature.
int HasMmx();
