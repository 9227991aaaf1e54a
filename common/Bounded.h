// Bounded text helpers for fixed buffers: a result that does not fit is
// refused (the buffer is left empty), never truncated.
#pragma once
#include <cstdarg>
#include <cstddef>

// Formats into buffer of size bytes. Returns true when the whole text fit.
bool FormatBounded(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Formats into buffer of size bytes (at least 4); a text that does not fit
// is cut and ends in "...": for the run log, where part of a line says more
// than none. False when it was cut.
bool FormatCut(char* buffer, std::size_t size, const char* format, va_list args);

// Copies source into buffer of size bytes. Returns true when it fit.
bool CopyBounded(char* buffer, std::size_t size, const char* source);

template <std::size_t N>
bool CopyBounded(char (&buffer)[N], const char* source)
{
    return CopyBounded(buffer, N, source);
}
