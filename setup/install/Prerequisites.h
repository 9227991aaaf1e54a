// The run-time components the product needs, DirectX (level 3 or higher) and
// the web browser control, checked after an installation.
#pragma once

enum class PrerequisiteResult : int {
    NothingFound = 0,
    BrowserMissing = 1,
    DirectXMissing = 2,
    AllPresent = 3,
};

// Probes DirectX, then the browser control (both always run).
PrerequisiteResult CheckPrerequisites();

// 1 when the web browser control (either of its two classes) can be created.
// Balances its own COM initialisation.
int ProbeBrowser();
