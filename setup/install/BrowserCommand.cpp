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
    // The program path up to ".exe", always in quotation marks: a bare
    // "C:\Program Files\..." must not start "C:\Program.exe".
    const char* program = openCommand[0] == '"' ? openCommand + 1 : openCommand;
    const int length = static_cast<int>(match - program) + 4;
    return FormatBounded(commandLine, size, "\"%.*s\" \"%s\"", length, program, address) ? 1 : 0;
}
