// Numbers in world documents: read as scanf reads them, refused when no
// world could use them.

#include "document/DocumentNumbers.h"

#include <gtest/gtest.h>

namespace
{
// A reading case holds the text, the expected verdict, and the value the output must hold
// afterwards.
struct RealCase
{
    const char* text;
    NumberRead result;
    double value;
};

struct IntegerCase
{
    const char* text;
    NumberRead result;
    int value;
};
} // namespace

TEST(DocumentNumbersTest, RealsAreTheLeadingNumberOfTheirText)
{
    // The leading number is taken and the rest ignored, so "12.5m" gives 12.5. "0x10" reads as
    // hexadecimal 16, and 3.4e38 still fits a float. NaN, the infinities and anything beyond float
    // range, such as 1e39, are OutOfRange.
    const RealCase cases[] = {
        {"12.5", NumberRead::Number, 12.5},       {"  -3.25", NumberRead::Number, -3.25},
        {"12.5m", NumberRead::Number, 12.5},      {"+.5", NumberRead::Number, 0.5},
        {"1e3", NumberRead::Number, 1000.0},      {"0x10", NumberRead::Number, 16.0},
        {"1e-60", NumberRead::Number, 1e-60},     {"3.4e38", NumberRead::Number, 3.4e38},
        {"", NumberRead::NoNumber, 7.0},          {"abc", NumberRead::NoNumber, 7.0},
        {"-", NumberRead::NoNumber, 7.0},         {"nan", NumberRead::OutOfRange, 7.0},
        {"-INF", NumberRead::OutOfRange, 7.0},    {"infinity", NumberRead::OutOfRange, 7.0},
        {"1e39", NumberRead::OutOfRange, 7.0},    {"-1e400", NumberRead::OutOfRange, 7.0},
    };
    for (const RealCase& c : cases)
    {
        // The output is seeded with 7, so a refusal can be seen to leave it untouched.
        double value = 7.0;
        EXPECT_EQ(readDocumentReal(c.text, value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(DocumentNumbersTest, IntegersAreTheLeadingIntegerOfTheirText)
{
    // "1.000000" gives 1 because reading stops at the '.', while ".5" has no leading digit at all.
    // The extremes of a 32-bit int pass and one step past them is OutOfRange. On any refusal the
    // output keeps its 9.
    const IntegerCase cases[] = {
        {"4", NumberRead::Number, 4},
        {" -12", NumberRead::Number, -12},
        {"1.000000", NumberRead::Number, 1},
        {"65537", NumberRead::Number, 65537},
        {"2147483647", NumberRead::Number, 2147483647},
        {"-2147483648", NumberRead::Number, -2147483647 - 1},
        {"2147483648", NumberRead::OutOfRange, 9},
        {"99999999999999999999", NumberRead::OutOfRange, 9},
        {".5", NumberRead::NoNumber, 9},
        {"x1", NumberRead::NoNumber, 9},
    };
    for (const IntegerCase& c : cases)
    {
        int value = 9;
        EXPECT_EQ(readDocumentInteger(c.text, value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(DocumentNumbersTest, IntegersAreWrittenInDecimal)
{
    EXPECT_EQ(documentIntegerText(0), "0");
    // The smallest int is spelled as -2147483647 - 1 because the literal 2147483648 is too large
    // for int before the minus applies.
    EXPECT_EQ(documentIntegerText(-2147483647 - 1), "-2147483648");
}
