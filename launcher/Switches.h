// The package's own command line: "[SW]" followed somewhere by "{SILENT}".
// Platform-free.
#pragma once

// 1 when "{SILENT}" occurs in the text that starts at the first "[SW]";
// both markers are case-sensitive. A null line counts as empty.
int ReadSilentSwitch(const char* commandLine);
