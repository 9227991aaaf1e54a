// Version comparison, field by field as numbers, as the launcher compares an
// installed version with its own.
#include <gtest/gtest.h>

#include <string>

#include "VersionCompare.h"

TEST(CompareVersions, FieldsCompareAsNumbers)
{
    // Each row gives the expected sign of comparing a with b.
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"3.00.005.02", "3.00.005.02", 0},
        {"3.00.006", "3.00.005.02", 1},
        {"2.06.001", "3.00.005.02", -1},
        {"3.00.005.02", "3.0.5.2", 0},
        {"3.00.005.10", "3.00.005.9", 1},
        {"3..5", "3.0.0.0", 0},
        {"3..5", "3.0.0.1", -1},
        {"3.", "3", 0},
        {"1.2.3.4.5", "1.2.3.4", 0},
        {"1.2.3.4", "1.2.3.5.0", -1},
        {"", "0.0.0.0", 0},
        {nullptr, "0", 0},
        {" +7.-1", "7.0", -1},
        {"abc.2", "0.2", 0},
        {"99999999999", "2147483647", 0},
        {"-99999999999", "-2147483648", 0},
    };
    // Empty and non-numeric fields read as 0, and missing fields count as 0. Fields after the
    // fourth are ignored. Values beyond the int range equal the int limits.
    for (const auto& c : cases) {
        const std::string label = std::string(c.a ? c.a : "(null)") + " vs " + c.b;
        EXPECT_EQ(c.result, CompareVersions(c.a, c.b)) << label;
        // Swapping the operands must flip the sign, so every row also checks symmetry.
        EXPECT_EQ(-c.result, CompareVersions(c.b, c.a)) << label << " (swapped)";
    }
}
