// The one registry text read: what it accepts, what it refuses, and that the
// text it gives is always NUL-terminated inside the buffer.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "Registry.h"

namespace {

// Each test creates this key under HKEY_CURRENT_USER and deletes it at its end.
const char kTestKey[] = "Software\\QuillMapper Tests\\Registry";

// Writes a value of type with exactly these bytes (a NUL only where given).
void WriteValue(HKEY key, const char* name, DWORD type, const std::string& bytes)
{
    // The size passed is exactly bytes.size(), so no NUL is stored beyond those given. A failing
    // ASSERT here returns only from this helper.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size())));
}

TEST(ReadRegistryText, ContractTable)
{
    const std::string nul(1, '\0');
    // size is the buffer size handed to the read, not the 16 bytes behind it. asked limits the
    // accepted type; Any takes even binary bytes.
    const struct Case {
        const char* label;
        bool stored;  // false: no such value
        DWORD type;
        std::string bytes;
        DWORD size;
        RegistryType asked;
        bool read;
        const char* text;
    } cases[] = {
        {"text with its NUL", true, REG_SZ, "abc" + nul, 8, RegistryType::Any, true, "abc"},
        {"text stored without its NUL", true, REG_SZ, "abc", 8, RegistryType::Any, true, "abc"},
        {"seven characters and the NUL fill the buffer", true, REG_SZ, "abcdefg" + nul, 8, RegistryType::Any, true,
         "abcdefg"},
        {"eight characters without the NUL do not fit", true, REG_SZ, "abcdefgh", 8, RegistryType::Any, false, ""},
        {"eight characters with the NUL do not fit", true, REG_SZ, "abcdefgh" + nul, 8, RegistryType::Any, false,
         ""},
        {"far longer", true, REG_SZ, std::string(700, 'x') + nul, 8, RegistryType::Any, false, ""},
        {"empty value", true, REG_SZ, "", 8, RegistryType::Any, true, ""},
        {"text ends at its first NUL", true, REG_SZ, "ab" + nul + "cd" + nul, 8, RegistryType::Any, true, "ab"},
        {"missing value", false, REG_SZ, "", 8, RegistryType::Any, false, ""},
        {"one byte holds the empty text", true, REG_SZ, nul, 1, RegistryType::Any, true, ""},
        {"one byte holds no character", true, REG_SZ, "a" + nul, 1, RegistryType::Any, false, ""},
        {"no buffer at all", true, REG_SZ, "a" + nul, 0, RegistryType::Any, false, nullptr},
        {"any type: expandable text", true, REG_EXPAND_SZ, "%TEMP%" + nul, 8, RegistryType::Any, true, "%TEMP%"},
        {"any type: binary bytes", true, REG_BINARY, "xyz", 8, RegistryType::Any, true, "xyz"},
        // The platform adds no NUL to bytes of no text type.
        {"eight bytes without a NUL do not fit", true, REG_BINARY, "abcdefgh", 8, RegistryType::Any, false, ""},
        {"seven bytes without a NUL fit", true, REG_BINARY, "abcdefg", 8, RegistryType::Any, true, "abcdefg"},
        {"REG_SZ asked and stored", true, REG_SZ, "3.00" + nul, 8, RegistryType::String, true, "3.00"},
        {"REG_SZ asked, expandable text stored", true, REG_EXPAND_SZ, "3.00" + nul, 8, RegistryType::String, false,
         ""},
        {"REG_SZ asked, a number stored", true, REG_DWORD, std::string("\x05\0\0\0", 4), 8, RegistryType::String,
         false, ""},
    };
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The value is removed before each case so that the missing-value case really finds none.
        // The result is ignored because the first case has nothing to remove.
        RegDeleteValueA(key, "value");
        if (c.stored)
            WriteValue(key, "value", c.type, c.bytes);
        // Marks beyond the buffer show a write past its end.
        char buffer[16];
        std::memset(buffer, '#', sizeof(buffer));
        // Every refused case with a text to check expects "", so a refused read leaves an empty
        // text in any buffer of at least one byte.
        EXPECT_EQ(c.read, ReadRegistryText(key, "value", buffer, c.size, c.asked));
        // Only the zero-size case skips this check, because there not even the NUL may be written.
        if (c.text) {
            EXPECT_STREQ(c.text, buffer);
        }
        // Bytes from c.size up to 16 must still be '#'. With a size of 8 the read may touch only
        // eight bytes, and with a size of 0 none.
        for (DWORD at = c.size; at < sizeof(buffer); ++at)
            ASSERT_EQ('#', buffer[at]) << "written at " << at;
    }
    RegCloseKey(key);
    // This removes only the last key of the path, which has no subkeys.
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
}

// The key's default value (a null name), through the buffer's own size.
TEST(ReadRegistryText, DefaultValueIntoAWholeBuffer)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    // The eight letters and the NUL fill nine bytes.
    WriteValue(key, nullptr, REG_SZ, std::string("htmlfile") + '\0');
    char text[9];
    // This form takes its size from the array. text[9] holds the value exactly, while small[8] has
    // no room for the NUL, so that read fails and leaves small empty.
    EXPECT_TRUE(ReadRegistryText(key, nullptr, text));
    EXPECT_STREQ("htmlfile", text);
    char small[8];
    EXPECT_FALSE(ReadRegistryText(key, nullptr, small));
    EXPECT_STREQ("", small);
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
}

}  // namespace
