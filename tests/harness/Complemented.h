// The byte complement that hides the addresses of the update list, written
// out for the tests' own lists. Platform-free: the native tests use it too.
#pragma once
#include <string>

namespace harness {

inline std::string Complemented(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return text;
}

}  // namespace harness
