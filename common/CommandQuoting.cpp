/*
 * Builds and reads command lines whose program path is one quoted token. ComposeCommandLine quotes
 * a given program and appends its arguments; QuoteStoredCommand finds the program in a stored
 * command through StoredProgramPath and adds quotes only when the command is unquoted and the path
 * holds a blank. Results go through the bounded helpers, so one that does not fit leaves the
 * buffer empty.
 */
#include "CommandQuoting.h"

#include <cstring>

#include "Bounded.h"

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first ".exe" (any case) that ends the text or is followed by a blank:
// a folder such as "C:\Tools.exe.d\" does not end the program path.
const char* ProgramExtension(const char* text)
{
    // Requiring at[0] to at[3] to be non-NUL keeps the read of at[4] inside the string, at worst
    // on its NUL.
    for (const char* at = text; at[0] && at[1] && at[2] && at[3]; ++at) {
        if (at[0] == '.' && Lower(at[1]) == 'e' && Lower(at[2]) == 'x' && Lower(at[3]) == 'e' &&
            (at[4] == '\0' || at[4] == ' ' || at[4] == '\t'))
            return at;
    }
    return nullptr;
}

}  // namespace

bool ComposeCommandLine(char* buffer, std::size_t size, const char* program, const char* arguments)
{
    if (size > 0)
        buffer[0] = '\0';
    // A quotation mark inside program would close the quoted token early.
    if (!program || !program[0] || std::strchr(program, '"'))
        return false;
    return FormatBounded(buffer, size, "\"%s\"%s", program, arguments ? arguments : "");
}

bool StoredProgramPath(const char* command, const char** start, std::size_t* length)
{
    if (command[0] == '"') {
        const char* close = std::strchr(command + 1, '"');
        if (!close || close == command + 1)
            return false;
        *start = command + 1;
        *length = static_cast<std::size_t>(close - command - 1);
        return true;
    }
    const char* extension = ProgramExtension(command);
    if (!extension)
        return false;
    *start = command;
    *length = static_cast<std::size_t>(extension - command) + 4;
    return true;
}

bool QuoteStoredCommand(const char* command, char* buffer, std::size_t size)
{
    const char* program = nullptr;
    std::size_t length = 0;
    // "C:\Program Files\Q.exe /u" becomes "\"C:\Program Files\Q.exe\" /u"; a path without blanks
    // or a quoted command is copied unchanged.
    const bool quote = command[0] != '"' && StoredProgramPath(command, &program, &length) &&
                       std::memchr(program, ' ', length) != nullptr;
    if (!quote)
        return CopyBounded(buffer, size, command);
    return FormatBounded(buffer, size, "\"%.*s\"%s", static_cast<int>(length), program, command + length);
}
