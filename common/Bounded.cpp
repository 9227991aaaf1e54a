#include "Bounded.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

int FormatWithRuntime(char* buffer, std::size_t size, const char* format, va_list args)
{
#ifdef _WIN32
    // The C runtime's own formatter. The C++ headers switch mingw's C99
    // printf family on, which would add some 70 KB to each program.
    return _vsnprintf(buffer, size, format, args);
#else
    return std::vsnprintf(buffer, size, format, args);
#endif
}

}  // namespace

bool FormatBounded(char* buffer, std::size_t size, const char* format, ...)
{
    if (size == 0)
        return false;
    va_list args;
    va_start(args, format);
    const int written = FormatWithRuntime(buffer, size, format, args);
    va_end(args);
    // Older C runtimes answer -1 instead of the needed length.
    if (written < 0 || static_cast<std::size_t>(written) >= size) {
        buffer[0] = '\0';
        return false;
    }
    return true;
}

bool FormatCut(char* buffer, std::size_t size, const char* format, va_list args)
{
    const int written = FormatWithRuntime(buffer, size, format, args);
    if (written >= 0 && static_cast<std::size_t>(written) < size)
        return true;
    // The runtime may leave the buffer without its NUL.
    std::memcpy(buffer + size - 4, "...", 4);
    return false;
}

bool CopyBounded(char* buffer, std::size_t size, const char* source)
{
    if (size == 0)
        return false;
    const std::size_t length = std::strlen(source);
    if (length >= size) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, source, length + 1);
    return true;
}
