// How the recorder fixtures, stand-ins for the programs that the programs
// under test start, leave their record for the test: lines of text written
// in one piece. Header only: the fixtures link nothing of the harness.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace harness {

// Writes lines, each ended by a line break, in one write to path: after what
// the file holds (append) or in its place. False when it cannot be written.
inline bool WriteRecord(const std::string& path, const std::vector<std::string>& lines, bool append)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    HANDLE file = CreateFileA(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return wrote && written == text.size();
}

}  // namespace harness
