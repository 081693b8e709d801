// Reading an image's size, and whether it stores 16 bits per sample, from its
// file's header.

#include "world/properties/ImageSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// One char per value, in order, so a table can mix numbers and character literals.
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text += char(value);
    return text;
}

// Writes the lowest count bytes of value, least significant first: littleEndian(0x1001, 4) gives
// 0x01, 0x10, 0, 0, and a count over 4 pads with zeros, as littleEndian(0, 24) does.
std::string littleEndian(std::uint32_t value, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i, value >>= 8)
        text += char(value & 0xFF);
    return text;
}

// read tells whether readImageSize must succeed; width and height are checked only then.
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
/// The header of a grey PNG image of the given bits per sample; no pixels follow.
std::string pngHeader(int width, int height, int bitDepth)
{
    // Only the low 16 bits of each dimension are written, after two zero bytes: 16385 (0x4001)
    // becomes 0, 0, 0x40, 0x01. Eight zero bytes follow the bit depth.
    return pngSignature + ihdr + bytes({0, 0, width >> 8, width & 0xFF, 0, 0, height >> 8, height & 0xFF, bitDepth})
        + bytes({0, 0, 0, 0, 0, 0, 0, 0});
}
// An application segment of four bytes of data, then a baseline frame.
const std::string jpeg = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC0, 0, 11, 8,
                                0x10, 0x01, 0x08, 0x01, 1, 1, 0x11, 0});
// A file header, then an information header of 40 bytes: rows stored top
// down give a negative height; 24 bits a pixel.
const std::string bmp = "BM" + littleEndian(0, 8) + littleEndian(54, 4) + littleEndian(40, 4)
    + littleEndian(0x1001, 4) + littleEndian(std::uint32_t(-257), 4) + littleEndian(1, 2) + littleEndian(24, 2)
    + littleEndian(0, 24);
// Uncompressed grey, 8 bits a pixel.
const std::string tga = bytes({0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x02, 0x01, 8, 0});
} // namespace

TEST_P(ImageSizeTest, ReadsTheSizeFromTheHeaderOnly)
{
    const HeaderCase& row = GetParam();
    std::string file = row.file;
    Ogre::MemoryDataStream stream(&file[0], file.size(), false, true);
    // Both sizes start at 7, so the test can see that a refused header leaves them untouched.
    unsigned width = 7, height = 7;
    std::string reason;
    EXPECT_EQ(readImageSize(stream, width, height, reason), row.read);
    EXPECT_EQ(width, row.read ? row.width : 7u);
    EXPECT_EQ(height, row.read ? row.height : 7u);
    // A reason is written exactly when the header is refused; on a mismatch it is printed to
    // explain it.
    EXPECT_EQ(reason.empty(), row.read) << reason;
}

// Cases are named after their rows. Besides whole headers they cover files cut short, a PNG whose
// first chunk is not the header, a JPEG whose skip runs past its end, and input in no known
// format.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageSizeTest,
    testing::Values(
        HeaderCase{"png", pngHeader(16385, 16385, 8), true, 16385, 16385},
        HeaderCase{"pngCutShort", pngSignature + ihdr + bytes({0, 0, 0x40}), false, 0, 0},
        HeaderCase{"pngWithoutHeaderChunk", pngSignature + bytes({0, 0, 0, 13}) + "IDAT" + std::string(10, '\0'),
                   false, 0, 0},
        HeaderCase{"jpeg", jpeg, true, 0x0801, 0x1001},
        HeaderCase{"jpegCutShort", jpeg.substr(0, 18), false, 0, 0},
        HeaderCase{"jpegSkippingPastItsEnd", bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0}), false, 0, 0},
        HeaderCase{"gif", "GIF89a" + bytes({0x01, 0x02, 0x03, 0x04}) + std::string(16, '\0'), true, 0x0201, 0x0403},
        HeaderCase{"bmpTopDown", bmp, true, 0x1001, 257},
        HeaderCase{"tga", tga, true, 257, 258},
        HeaderCase{"pgm", "P5\n# made by hand\n4097  2049\n255\n" + std::string(8, '\0'), true, 4097, 2049},
        HeaderCase{"pgmCutShort", "P5 4097", false, 0, 0},
        HeaderCase{"unknown", std::string(64, 'x'), false, 0, 0},
        HeaderCase{"empty", "", false, 0, 0}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(SixteenBitImages, AreToldByTheirHeader)
{
    // Taken by value so the stream can get a writable pointer to the copy.
    const auto sixteenBits = [](std::string file) {
        Ogre::MemoryDataStream stream(&file[0], file.size(), false, true);
        return storesSixteenBits(stream);
    };
    EXPECT_TRUE(sixteenBits(pngHeader(257, 257, 16)));
    EXPECT_TRUE(sixteenBits("P5\n257 257\n65535\n"));
    EXPECT_FALSE(sixteenBits(pngHeader(257, 257, 8)));
    EXPECT_FALSE(sixteenBits("P5\n257 257\n255\n"));
    EXPECT_FALSE(sixteenBits(tga));
    // Unrecognised and empty input must give false, not an error.
    EXPECT_FALSE(sixteenBits(std::string(64, 'x')));
    EXPECT_FALSE(sixteenBits(""));
}
