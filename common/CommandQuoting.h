// Command lines whose program path is always the first, quoted token, so that
// a path with blanks ("C:\Program Files\...") can never be read as a shorter
// program ("C:\Program.exe") followed by arguments. Platform-free.
#pragma once
#include <cstddef>

// Composes a quotation mark, program, a quotation mark, then arguments as
// they are (a leading blank, if any, belongs to arguments) into buffer of size
// bytes. False, buffer empty, when program is empty or holds a quotation mark,
// or when the result would not fit.
bool ComposeCommandLine(char* buffer, std::size_t size, const char* program, const char* arguments);

// The program path of a stored command (an uninstall entry's command): the
// text inside the leading quotation marks of a quoted command; otherwise the
// text up to and including the first ".exe" (any case) that ends the command
// or is followed by a blank. Gives its start and length; false when the
// command names no program that way.
bool StoredProgramPath(const char* command, const char** start, std::size_t* length);

// Copies a stored command into buffer of size bytes, quoting its program path
// (StoredProgramPath) when the command does not start with a quotation mark
// and the path holds a blank; everything else is copied as it is. False,
// buffer empty, when the result would not fit.
bool QuoteStoredCommand(const char* command, char* buffer, std::size_t size);
