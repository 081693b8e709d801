// Reading an image's size from its file's header.

#include "world/properties/ImageSize.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text += char(value);
    return text;
}

struct HeaderCase
{
    const char* name;
    std::string file;
    bool read;
    unsigned width;
    unsigned height;
};

void PrintTo(const HeaderCase& row, std::ostream* out)
{
    *out << row.name;
}

class ImageSizeTest : public testing::TestWithParam<HeaderCase>
{
};

const std::string pngSignature = bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
const std::string ihdr = bytes({0, 0, 0, 13}) + "IHDR";
// An application segment of four bytes of data, then a baseline frame.
const std::string jpeg = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC0, 0, 11, 8,
                                0x10, 0x01, 0x08, 0x01, 1, 1, 0x11, 0});
} // namespace

TEST_P(ImageSizeTest, ReadsTheSizeFromTheHeaderOnly)
{
    const HeaderCase& row = GetParam();
    std::string file = row.file;
    Ogre::MemoryDataStream stream(&file[0], file.size(), false, true);
    unsigned width = 7, height = 7;
    EXPECT_EQ(readImageSize(stream, width, height), row.read);
    EXPECT_EQ(width, row.read ? row.width : 7u);
    EXPECT_EQ(height, row.read ? row.height : 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImageSizeTest,
    testing::Values(
        HeaderCase{"png", pngSignature + ihdr + bytes({0, 0, 0x40, 0x01, 0, 0, 0x40, 0x01, 8, 0}), true, 16385,
                   16385},
        HeaderCase{"pngCutShort", pngSignature + ihdr + bytes({0, 0, 0x40}), false, 0, 0},
        HeaderCase{"pngWithoutHeaderChunk", pngSignature + bytes({0, 0, 0, 13}) + "IDAT" + std::string(10, '\0'),
                   false, 0, 0},
        HeaderCase{"jpeg", jpeg, true, 0x0801, 0x1001},
        HeaderCase{"jpegCutShort", jpeg.substr(0, 18), false, 0, 0},
        HeaderCase{"gif", "GIF89a" + bytes({0x01, 0x02, 0x03, 0x04}) + std::string(16, '\0'), true, 0x0201, 0x0403},
        HeaderCase{"bmpTopDown", "BM" + std::string(16, '\0') + bytes({0x01, 0x10, 0, 0, 0xFF, 0xFE, 0xFF, 0xFF}),
                   true, 0x1001, 257},
        HeaderCase{"pgm", "P5\n# made by hand\n4097  2049\n255\n" + std::string(8, '\0'), true, 4097, 2049},
        HeaderCase{"pgmCutShort", "P5 4097", false, 0, 0},
        HeaderCase{"unknown", std::string(64, 'x'), false, 0, 0},
        HeaderCase{"empty", "", false, 0, 0}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });
