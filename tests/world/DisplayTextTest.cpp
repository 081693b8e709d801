// Narrow texts as windows show them: never nothing, whatever their bytes.

#include "world/DisplayText.h"

#include <gtest/gtest.h>

namespace
{
// A narrow text with the UTF-8 that the display must produce from it.
struct DisplayCase
{
    const char* name;
    // A std::string, so a row can hold bytes that are not valid UTF-8.
    std::string narrow;
    const char* shown; // UTF-8
};

void PrintTo(const DisplayCase& row, std::ostream* out)
{
    *out << row.name;
}

class DisplayTextTest : public testing::TestWithParam<DisplayCase>
{
};
} // namespace

TEST_P(DisplayTextTest, ShowsEveryByte)
{
    // utf8_str() turns the display text back into UTF-8, so it can be compared with the row's
    // bytes.
    EXPECT_EQ(std::string(displayText(GetParam().narrow).utf8_str()), GetParam().shown);
}

// Well-formed text keeps its backslashes; when any byte is malformed, each bad byte shows as a
// backslash and three octal digits, and existing backslashes double, so "a\\b \x80" becomes
// "a\\\\b \\200".
INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayTextTest,
    testing::Values(DisplayCase{"Empty", "", ""},
                    DisplayCase{"Plain", "Cannot find an archive factory", "Cannot find an archive factory"},
                    DisplayCase{"WellFormedKeepsItsBackslashes", "caf\xC3\xA9 \\d", "caf\xC3\xA9 \\d"},
                    DisplayCase{"DamagedBytesEscaped", "type h&\xFF\xFE!", "type h&\\377\\376!"},
                    DisplayCase{"DamagedTextDoublesItsBackslashes", "a\\b \x80", "a\\\\b \\200"},
                    DisplayCase{"StrayContinuationAmongWellFormed", "\xC3\xA9\xA9", "\xC3\xA9\\251"}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });
