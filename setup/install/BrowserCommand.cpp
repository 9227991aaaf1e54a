#include "BrowserCommand.h"

#include <cstring>

#include "Bounded.h"

int BuildBrowserCommand(const char* openCommand, const char* address, char* commandLine, std::size_t size)
{
    if (size)
        commandLine[0] = '\0';
    // The lower-case form is looked for over the whole command first.
    const char* match = std::strstr(openCommand, ".exe");
    if (!match)
        match = std::strstr(openCommand, ".EXE");
    if (!match)
        return 0;
    // ".exe" and the character after it: the closing quotation mark of a
    // quoted path or the blank after a bare one.
    std::size_t kept = static_cast<std::size_t>(match - openCommand) + 5;
    const std::size_t length = std::strlen(openCommand);
    if (kept > length)
        kept = length;
    return FormatBounded(commandLine, size, "%.*s \"%s\"", static_cast<int>(kept), openCommand, address) ? 1 : 0;
}
