// Helpers shared by the fuzz targets: the input cut into NUL-terminated texts,
// and a check that ends the run as a finding when a property does not hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Cuts data at its first count - 1 NUL bytes into count texts; the last text
// runs to the next NUL or the end. Missing texts are empty.
inline std::vector<std::string> SplitTexts(const std::uint8_t* data, std::size_t size, std::size_t count)
{
    std::vector<std::string> texts(count);
    std::size_t field = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (++field == count)
                break;
            continue;
        }
        texts[field] += static_cast<char>(data[i]);
    }
    return texts;
}

#define FUZZ_CHECK(condition)                                                                         \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)
