// Reading an image's size, and whether it stores 16 bits per sample, from its
// file's header.

#include "world/images/ImageDecoding.h"

#include "support/ImageFiles.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace image_files;

namespace
{
// Builds a byte string with one char per value, in order, so a table can mix numbers above 127
// with character literals; bytes({0x89, 'P'}) is two chars.
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text += char(value);
    return text;
}

// One row of the header table: read says whether readImageHeader must succeed, and width and
// height are checked only when it does, so refused rows carry 0, 0.
struct HeaderCase
{
    const char* name;
    std::string file;
    bool read;
    unsigned width;
    unsigned height;
};

// Lets the test framework print a row by its name alone in failure messages, instead of the file's
// raw bytes.
void PrintTo(const HeaderCase& row, std::ostream* out)
{
    *out << row.name;
}

class ImageHeaderTest : public testing::TestWithParam<HeaderCase>
{
};

const std::string pngSignature = bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
const std::string ihdr = bytes({0, 0, 0, 13}) + "IHDR";
// An application segment of four bytes of data, then a baseline frame of one
// component, then the start of its scan.
const std::string jpegFrame = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC0, 0, 11, 8,
                                     0x10, 0x01, 0x08, 0x01, 1, 1, 0x11, 0});
// The frame followed by the start of a scan; the jpegWithoutScan row, which stops before the scan,
// must be refused, so a JPEG's size is accepted only once its scan begins.
const std::string jpeg = jpegFrame + bytes({0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0});
// A file header, then an information header of 40 bytes: rows stored top
// down give a negative height; 24 bits a pixel.
const std::string bmp = "BM" + littleEndian(0, 8) + littleEndian(54, 4) + littleEndian(40, 4)
    + littleEndian(0x1001, 4) + littleEndian(std::uint32_t(-257), 4) + littleEndian(1, 2) + littleEndian(24, 2)
    + littleEndian(0, 24);
// Uncompressed grey, 8 bits a pixel.
const std::string tga = bytes({0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x02, 0x01, 8, 0});

/// A texture file's header with the 32-bit number at `at` changed to value.
std::string changed(std::string header, size_t at, std::uint32_t value)
{
    // replace overwrites four bytes at the offset, and the header is taken by value, so calls can
    // nest, as in the ddsVolume row, each changing one field of a fresh copy.
    return header.replace(at, 4, littleEndian(value));
}
} // namespace

TEST_P(ImageHeaderTest, ReadsTheSizeFromTheHeaderOnly)
{
    // On success the row must be one marked to be read, and both sizes are then compared with the
    // row's.
    const HeaderCase& row = GetParam();
    std::string file = row.file;
    // The stream needs a writable pointer, so the row's file is copied first; for the empty row
    // &file[0] still points at the string's terminator, giving a stream of size zero.
    Ogre::MemoryDataStream stream(&file[0], file.size(), false, true);
    try
    {
        const ImageHeader header = readImageHeader(stream);
        EXPECT_TRUE(row.read);
        EXPECT_EQ(header.width, row.width);
        EXPECT_EQ(header.height, row.height);
    }
    catch (const Ogre::Exception& e)
    {
        // Streaming the description shows why a header the row expects to read was refused.
        EXPECT_FALSE(row.read) << e.getDescription();
        // A refusal must carry a reason, not just an exception.
        EXPECT_FALSE(e.getDescription().empty());
    }
}

// Each row's name becomes its test name, so names must stay unique and made of letters and digits.
// The hdr row keeps only the first 50 bytes of a whole file, so its size must come from the header
// alone, and most refused rows cut, damage or change one field of an otherwise whole header.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageHeaderTest,
    testing::Values(
        HeaderCase{"png", pngHeader(16385, 16385), true, 16385, 16385},
        HeaderCase{"pngCutShort", pngSignature + ihdr + bytes({0, 0, 0x40}), false, 0, 0},
        HeaderCase{"pngHeaderDamaged", pngHeader(257, 257).replace(29, 1, "\x01"), false, 0, 0},
        HeaderCase{"pngWithoutHeaderChunk", pngSignature + bytes({0, 0, 0, 13}) + "IDAT" + std::string(10, '\0'),
                   false, 0, 0},
        HeaderCase{"jpeg", jpeg, true, 0x0801, 0x1001},
        HeaderCase{"jpegWithoutScan", jpegFrame, false, 0, 0},
        HeaderCase{"jpegCutShort", jpeg.substr(0, 18), false, 0, 0},
        HeaderCase{"jpegSkippingPastItsEnd", bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0}), false, 0, 0},
        HeaderCase{"gif", "GIF89a" + bytes({0x01, 0x02, 0x03, 0x04}) + std::string(16, '\0'), true, 0x0201, 0x0403},
        HeaderCase{"bmpTopDown", bmp, true, 0x1001, 257},
        HeaderCase{"tga", tga, true, 257, 258},
        HeaderCase{"pgm", "P5\n# made by hand\n4097  2049\n255\n" + std::string(8, '\0'), true, 4097, 2049},
        HeaderCase{"pgmCutShort", "P5 4097", false, 0, 0},
        HeaderCase{"pgmOfNoWidth", "P5\n0 7\n255\n" + std::string(8, '\0'), false, 0, 0},
        HeaderCase{"hdr", hdrFile(16, 2).substr(0, 50), true, 16, 2},
        HeaderCase{"dds", ddsHeader(16384, 8), true, 16384, 8},
        HeaderCase{"ddsCutShort", ddsHeader(4, 4).substr(0, 100), false, 0, 0},
        HeaderCase{"ddsOfAnotherHeaderSize", changed(ddsHeader(4, 4), 4, 120), false, 0, 0},
        HeaderCase{"ddsCubeMap", changed(ddsHeader(4, 4), 112, 0xFE00), false, 0, 0},
        HeaderCase{"ddsVolume", changed(changed(ddsHeader(4, 4), 112, 0x200000), 24, 4), false, 0, 0},
        HeaderCase{"ddsFlatVolume", changed(changed(ddsHeader(4, 4), 112, 0x200000), 24, 1), true, 4, 4},
        HeaderCase{"ddsMipmaps", changed(changed(ddsHeader(4, 4), 108, 0x401008), 28, 3), true, 4, 4},
        HeaderCase{"ddsMoreMipmapsThanHalvings", changed(changed(ddsHeader(4, 4), 108, 0x401008), 28, 4), false, 0,
                   0},
        HeaderCase{"ddsNoMipmapLevel", changed(ddsHeader(4, 4), 108, 0x401008), false, 0, 0},
        HeaderCase{"ddsArray",
                   changed(ddsHeader(4, 4), 84, 0x30315844) + littleEndian(28) + littleEndian(3) + littleEndian(0)
                       + littleEndian(6) + littleEndian(0),
                   false, 0, 0},
        HeaderCase{"ddsExtensionCutShort", changed(ddsHeader(4, 4), 84, 0x30315844) + littleEndian(28), false, 0, 0},
        HeaderCase{"ktx", ktxHeader(16384, 16384), true, 16384, 16384},
        HeaderCase{"ktxBigEndian", changed(ktxHeader(4, 4), 12, 0x01020304), false, 0, 0},
        HeaderCase{"ktxCubeMap", changed(ktxHeader(4, 4), 52, 6), false, 0, 0},
        HeaderCase{"ktxNoFace", changed(ktxHeader(4, 4), 52, 0), false, 0, 0},
        HeaderCase{"ktxArray", changed(ktxHeader(4, 4), 48, 2), false, 0, 0},
        HeaderCase{"ktxNoMipmapLevel", changed(ktxHeader(4, 4), 56, 0), false, 0, 0},
        HeaderCase{"ktxOfOneRow", changed(ktxHeader(4, 4), 40, 0), false, 0, 0},
        HeaderCase{"astc", astcHeader(16384, 12), true, 16384, 12},
        HeaderCase{"astcVolume", astcHeader(4, 4).replace(13, 3, littleEndian(2, 3)), false, 0, 0},
        HeaderCase{"astcCutShort", astcHeader(4, 4).substr(0, 12), false, 0, 0},
        HeaderCase{"pvr", pvrHeader(16384, 16384), true, 16384, 16384},
        HeaderCase{"pvrCubeMap", changed(pvrHeader(4, 4), 40, 6), false, 0, 0},
        HeaderCase{"pvrMoreMipmapsThanHalvings", changed(pvrHeader(4, 4), 44, 4), false, 0, 0},
        HeaderCase{"unknown", std::string(64, 'x'), false, 0, 0},
        HeaderCase{"empty", "", false, 0, 0}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// The lambda takes the file by value so it can hand the stream a writable pointer. PGM files whose
// maximum sample value is 65535 store two bytes a sample, and those of 255 store one; neither PGM
// string here has any pixels after its header.
TEST(SixteenBitImages, AreToldByTheirHeader)
{
    const auto sixteenBits = [](std::string file) {
        Ogre::MemoryDataStream stream(&file[0], file.size(), false, true);
        return readImageHeader(stream).sixteenBits;
    };
    EXPECT_TRUE(sixteenBits(pngFile(2, 2, 0, 16, std::string(8, '\x80'))));
    EXPECT_TRUE(sixteenBits("P5\n257 257\n65535\n"));
    EXPECT_FALSE(sixteenBits(pngHeader(257, 257)));
    EXPECT_FALSE(sixteenBits("P5\n257 257\n255\n"));
    EXPECT_FALSE(sixteenBits(tga));
    EXPECT_FALSE(sixteenBits(jpeg));
    EXPECT_FALSE(sixteenBits(ddsHeader(4, 4)));
}
