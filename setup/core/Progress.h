// How the modes repaint the progress window during long steps: through a
// callback the dispatcher hands down (RefreshProgress in the real run), as the
// folder-tree deletion's afterFile does. A mode never reaches the window, nor
// the run's context, itself.
#pragma once

using ProgressCallback = void (*)();

// Calls progress when there is one (a test may run a mode without it).
inline void ReportProgress(ProgressCallback progress)
{
    if (progress)
        progress();
}
