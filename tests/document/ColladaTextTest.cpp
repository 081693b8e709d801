// How numbers, names and file names are written into COLLADA files.

#include "document/ColladaText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
const float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();
} // namespace

// The cases show where the form switches: 123456 has six digits and stays plain, but 1e6 and
// 1234567 need a seventh, so they take exponent form. 1234567 rounds to 1.23457e+06, and trailing
// zeros are dropped, so 100.0 gives "100".
TEST(ColladaText, RealsTakeTheShortestFormOfSixSignificantDigits)
{
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"}, {100.0f, "100"}, {1e6f, "1e+06"}, {1234567.0f, "1.23457e+06"}, {0.1f, "0.1"},
        {-0.25f, "-0.25"}, {1e-5f, "1e-05"}, {0.0f, "0"}, {123456.0f, "123456"}, {0.122f, "0.122"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(realText(value), expected) << value;
}

TEST(ColladaText, RealsThatAreNotFiniteAreWrittenAsZero)
{
    for (float value : {nan, inf, -inf})
        EXPECT_EQ(realText(value), "0") << value;
    // In a list, each value that is not finite becomes its own zero, so the count is kept: three
    // values in, three numbers out.
    EXPECT_EQ(realsText({1.0f, nan, 2.5f}), "1 0 2.5");
}

TEST(ColladaText, UnsignedNumbersInDecimal)
{
    std::string text;
    // These are the two ends of the unsigned 32-bit range: zero and 4294967295, the largest value.
    appendUnsigned(text, 0);
    text += ' ';
    appendUnsigned(text, 4294967295ul);
    EXPECT_EQ(text, "0 4294967295");
}

TEST(ColladaText, NamesBecomeValidXmlNamesWithoutColons)
{
    // A leading digit, '-' or '.' gets an underscore put in front of it. An empty name becomes a
    // lone underscore. Spaces, '/', ':', '#' and each byte outside ASCII become one underscore
    // each, so the last case's two two-byte characters give two underscores apiece.
    const std::pair<const char*, const char*> cases[] = {
        {"road3Mesh0", "road3Mesh0"}, {"tz_Road-material", "tz_Road-material"}, {"node.mesh0", "node.mesh0"},
        {"_x", "_x"}, {"3dMesh0", "_3dMesh0"}, {"-x", "_-x"}, {".x", "_.x"}, {"", "_"},
        {"a b/c:d#e", "a_b_c_d_e"}, {"\xC3\xA9t\xC3\xA9", "__t__"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(colladaName(text), expected) << text;
}

TEST(ColladaText, UriSegmentsEscapeEverythingButUnreservedCharacters)
{
    // Letters, digits, '-', '.', '_' and '~' stay as they are. Every other byte becomes '%' and
    // two upper-case hex digits, so '#' gives %23, a space gives %20, and a two-byte character
    // gives two escapes.
    const std::pair<const char*, const char*> cases[] = {
        {"my_city_textures", "my_city_textures"}, {"brick.wall.png", "brick.wall.png"}, {"a~b-c", "a~b-c"},
        {"a#b%c d", "a%23b%25c%20d"}, {"x?y/z", "x%3Fy%2Fz"}, {"\xC3\xA9", "%C3%A9"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(uriSegment(text), expected) << text;
}

TEST(ColladaText, PlainFileNamesHoldNoFolder)
{
    // Dots alone do not make a name unplain, as "..png" and "a..b" show. The names refused are the
    // empty name, "." and "..", and any name holding '/' or '\'.
    for (const char* name : {"road.jpg", "brick.wall.png", "..png", "a..b"})
        EXPECT_TRUE(isPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../road.jpg", "sub/road.jpg", "/etc/passwd", "a\\b.png"})
        EXPECT_FALSE(isPlainFileName(name)) << name;
}
