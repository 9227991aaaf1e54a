/*
 * Searches for "{SILENT}" only after the first "[SW]", so "{SILENT} [SW]" gives 0.
 */
#include "Switches.h"

#include <cstring>

int ReadSilentSwitch(const char* commandLine)
{
    if (!commandLine)
        return 0;
    const char* section = std::strstr(commandLine, "[SW]");
    return section && std::strstr(section, "{SILENT}") ? 1 : 0;
}
