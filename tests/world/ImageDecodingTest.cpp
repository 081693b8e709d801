// Decoding the image files a user names: a file of every format comes out as
// the engine's own codec gave it; a damaged file, or one cut short, is
// refused with its reason.

#include "world/images/ImageDecoding.h"
#include "world/images/JpegDecoding.h"

#include "support/FileBytes.h"
#include "support/HeadlessEngine.h"
#include "support/ImageFiles.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace image_files;

namespace
{
// Bytes of a damaged sample under the test data's bad-images folder; the name includes its
// subfolder.
std::string caseFile(const std::string& name)
{
    return fileBytes(std::string(VELLUMAR_TEST_DATA_DIR) + "/bad-images/" + name);
}

// Bytes of a texture in the Media folder two levels above the test data folder; the default
// heightmap and texture rows use it.
std::string mediaTexture(const std::string& name)
{
    return fileBytes(std::string(VELLUMAR_TEST_DATA_DIR) + "/../../Media/materials/textures/" + name);
}

/// Decodes file with the largest side a texture may have.
void decode(std::string file, Ogre::Image& image)
{
    // The stream reads the by-value copy's bytes in place, neither freeing them on close nor
    // writing to them, so the copy must live until decodeImage returns.
    Ogre::MemoryDataStream stream(&file[0], file.size(), false, true);
    // 8192 is the bound the tooLarge sentence names, so a 16384 x 16384 header is refused with
    // that sentence.
    decodeImage(stream, 8192, image);
}

/// A KTX file of one level in that OpenGL internal format, holding `bytes`
/// bytes.
std::string ktxOf(std::uint32_t internalFormat, unsigned width, unsigned height, std::uint32_t bytes)
{
    // Writes the format little-endian over four bytes at offset 28 of the header, then appends the
    // level's byte count and the sample bytes; the stated size can then disagree with the format,
    // which ktxOfALevelLargerThanItsFormatTakes relies on.
    return ktxHeader(width, height).replace(28, 4, littleEndian(internalFormat)) + littleEndian(bytes)
        + samples(bytes, 1, 1);
}

/// A palette of 256 colours made of the pattern.
std::string palette()
{
    // A PLTE chunk of 256 colours of three bytes each, taken from the sample pattern.
    return pngChunk("PLTE", samples(256, 1, 3));
}

// One decodable file and what decodeImage must make of it; the format can differ from the file's
// own, e.g. a 16-bit grey PNG comes out as PF_L8 and a grey PNG with a tRNS chunk as PF_BYTE_LA.
struct DecodedCase
{
    // Also the gtest instance name, so it must be unique and contain only letters and digits.
    const char* name;
    std::string file;
    unsigned width;
    unsigned height;
    Ogre::PixelFormat format;
    /// The engine's codec the image is compared with; null: none.
    const char* engineCodec;
    /// How far a sample may be from the engine codec's.
    int tolerance;
};

void PrintTo(const DecodedCase& row, std::ostream* out)
{
    *out << row.name;
}

class DecodedImageTest : public testing::TestWithParam<DecodedCase>
{
protected:
    // Makes sure the headless engine exists before each case, since the comparison loads through
    // the engine's Image and codecs.
    void SetUp() override { HeadlessEngine::instance(); }
};

/// The largest difference between two images' bytes; -1 when their sizes
/// differ.
int largestDifference(const Ogre::Image& ours, const Ogre::Image& engines)
{
    // Comparing byte counts turns images with different dimensions or bytes per pixel into -1,
    // rather than reading past the shorter buffer.
    if (ours.getSize() != engines.getSize())
        return -1;
    // The largest absolute difference over every byte, channels included; bytes 120 and 123 give
    // 3, within the JPEG colour rows' tolerance.
    int largest = 0;
    for (size_t at = 0; at < ours.getSize(); ++at)
        largest = std::max(largest, std::abs(int(ours.getData()[at]) - int(engines.getData()[at])));
    return largest;
}
} // namespace

TEST_P(DecodedImageTest, ComesOutAsTheEnginesOwnCodecGaveIt)
{
    const DecodedCase& row = GetParam();
    Ogre::Image image;
    // A refusal throws Ogre::Exception, which gtest reports as a failure of this case.
    decode(row.file, image);
    EXPECT_EQ(image.getWidth(), row.width);
    EXPECT_EQ(image.getHeight(), row.height);
    // Compares format names rather than enum values, so a mismatch prints readable names.
    EXPECT_EQ(Ogre::PixelUtil::getFormatName(image.getFormat()), Ogre::PixelUtil::getFormatName(row.format));
    // Rows without an engine codec, such as the 16-bit PGM, stop after size and format.
    if (row.engineCodec == nullptr)
        return;
    // A copy, because the stream needs a writable pointer and row is const; it lives through
    // engines.load, which reads it in place.
    std::string file = row.file;
    Ogre::Image engines;
    // The codec is named explicitly, so the engine does not pick one from the content.
    engines.load(Ogre::DataStreamPtr(new Ogre::MemoryDataStream(&file[0], file.size(), false, true)),
                 row.engineCodec);
    // The format must also equal the engine codec's result, not only the expected one.
    EXPECT_EQ(image.getFormat(), engines.getFormat());
    const int difference = largestDifference(image, engines);
    // -1 from largestDifference means the sizes differ.
    EXPECT_GE(difference, 0) << "the images differ in size";
    // The tolerance is 0 for lossless rows; the JPEG rows allow 2 to 4.
    EXPECT_LE(difference, row.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DecodedImageTest,
    testing::Values(
        DecodedCase{"pngGrey", greyPng(17, 9), 17, 9, Ogre::PF_L8, "png", 0},
        DecodedCase{"pngGrey16Bits", pngFile(5, 3, 0, 16, samples(10, 3, 1)), 5, 3, Ogre::PF_L8, "png", 0},
        DecodedCase{"pngGrey2Bits", pngFile(8, 3, 0, 2, samples(2, 3, 1)), 8, 3, Ogre::PF_L8, "png", 0},
        DecodedCase{"pngGreyAndAlpha", pngFile(5, 3, 4, 8, samples(5, 3, 2)), 5, 3, Ogre::PF_BYTE_LA, "png", 0},
        DecodedCase{"pngGreyWithATransparentLevel",
                    pngFile(5, 3, 0, 8, samples(5, 3, 1), pngChunk("tRNS", std::string("\0\x25", 2))), 5, 3,
                    Ogre::PF_BYTE_LA, "png", 0},
        DecodedCase{"pngRgb", pngFile(5, 3, 2, 8, samples(5, 3, 3)), 5, 3, Ogre::PF_BYTE_RGB, "png", 0},
        DecodedCase{"pngRgb16Bits", pngFile(5, 3, 2, 16, samples(30, 3, 1)), 5, 3, Ogre::PF_BYTE_RGB, "png", 0},
        DecodedCase{"pngRgba", pngFile(5, 3, 6, 8, samples(5, 3, 4)), 5, 3, Ogre::PF_BYTE_RGBA, "png", 0},
        DecodedCase{"pngPalette", pngFile(5, 3, 3, 8, samples(5, 3, 1), palette()), 5, 3, Ogre::PF_BYTE_RGB, "png",
                    0},
        DecodedCase{"pngPaletteWithTransparency",
                    pngFile(5, 3, 3, 8, samples(5, 3, 1), palette() + pngChunk("tRNS", samples(200, 1, 1))), 5, 3,
                    Ogre::PF_BYTE_RGBA, "png", 0},
        DecodedCase{"defaultHeightmap", mediaTexture("terrain1.png"), 1025, 1025, Ogre::PF_L8, "png", 0},
        // libjpeg and stb_image compute the inverse transform and the
        // colour conversion each in their own way.
        DecodedCase{"jpegGrey", jpegFile(16, 16, 1, false), 16, 16, Ogre::PF_L8, "jpg", 2},
        DecodedCase{"jpegColour", jpegFile(17, 9, 3, false), 17, 9, Ogre::PF_BYTE_RGB, "jpg", 3},
        DecodedCase{"jpegProgressive", jpegFile(33, 17, 3, true), 33, 17, Ogre::PF_BYTE_RGB, "jpg", 3},
        DecodedCase{"jpegCmyk", jpegFile(17, 9, 4, false), 17, 9, Ogre::PF_BYTE_RGB, "jpg", 3},
        DecodedCase{"jpegYcck", ycckJpegFile(17, 9), 17, 9, Ogre::PF_BYTE_RGB, "jpg", 3},
        DecodedCase{"jpegOfTheMostScans", jpegOfScans(16, 16, MAX_JPEG_SCANS), 16, 16, Ogre::PF_L8, "jpg", 2},
        DecodedCase{"defaultTexture", mediaTexture("terrain_texture1.jpg"), 1024, 1024, Ogre::PF_BYTE_RGB, "jpg", 4},
        DecodedCase{"bmp", bmpFile(5, 3), 5, 3, Ogre::PF_BYTE_RGB, "bmp", 0},
        DecodedCase{"gif", gifFile(300, 2), 300, 2, Ogre::PF_BYTE_RGBA, "gif", 0},
        DecodedCase{"tgaGrey", tgaFile(5, 3, 1), 5, 3, Ogre::PF_L8, "tga", 0},
        DecodedCase{"tgaColour", tgaFile(5, 3, 3), 5, 3, Ogre::PF_BYTE_RGB, "tga", 0},
        DecodedCase{"psd", psdFile(5, 3), 5, 3, Ogre::PF_BYTE_RGBA, "psd", 0},
        DecodedCase{"pic", picFile(5, 3), 5, 3, Ogre::PF_BYTE_RGB, "pic", 0},
        DecodedCase{"hdrRunLength", hdrFile(200, 3), 200, 3, Ogre::PF_BYTE_RGB, "hdr", 0},
        DecodedCase{"hdrFlat", hdrFile(5, 3), 5, 3, Ogre::PF_BYTE_RGB, "hdr", 0},
        DecodedCase{"pgm", netpbmFile('5', 5, 3, samples(5, 3, 1)), 5, 3, Ogre::PF_L8, "pgm", 0},
        DecodedCase{"pgmWithComments", "P5 5#99999999999\n # size\n3 255\n" + samples(5, 3, 1), 5, 3, Ogre::PF_L8,
                    "pgm", 0},
        DecodedCase{"ppm", netpbmFile('6', 5, 3, samples(5, 3, 3)), 5, 3, Ogre::PF_BYTE_RGB, "ppm", 0},
        // The engine's codec reads no PGM file of 16 bits.
        DecodedCase{"pgm16Bits", netpbmFile('5', 5, 3, samples(10, 3, 1)), 5, 3, Ogre::PF_L8, nullptr, 0},
        DecodedCase{"dds", ddsFile(4, 4), 4, 4, Ogre::PF_A8R8G8B8, "dds", 0},
        DecodedCase{"ktx", ktxFile(4, 4), 4, 4, Ogre::PF_ETC1_RGB8, "ktx", 0},
        // The engine's KTX codec reads these internal formats as their own.
        DecodedCase{"ktxEtc2", ktxOf(0x9274, 8, 4, 16), 8, 4, Ogre::PF_ETC2_RGB8, "ktx", 0},
        DecodedCase{"ktxAstc8x5", ktxOf(0x93B5, 8, 8, 32), 8, 8, Ogre::PF_ASTC_RGBA_8X5_LDR, "ktx", 0},
        DecodedCase{"ktxAstc12x12", ktxOf(0x93BD, 8, 8, 16), 8, 8, Ogre::PF_ASTC_RGBA_12X12_LDR, "ktx", 0},
        DecodedCase{"astc", astcFile(8, 4), 8, 4, Ogre::PF_ASTC_RGBA_4X4_LDR, "astc", 0}),
    [](const testing::TestParamInfo<DecodedCase>& info) { return std::string(info.param.name); });

namespace
{
// A file that must be refused; only the start of its message is checked, so a reader may add
// detail after it.
struct RefusedCase
{
    std::string name;
    std::string file;
    /// What the reason for the refusal starts with.
    std::string reason;
};

void PrintTo(const RefusedCase& row, std::ostream* out)
{
    *out << row.name;
}

class RefusedImageTest : public testing::TestWithParam<RefusedCase>
{
protected:
    void SetUp() override { HeadlessEngine::instance(); }
};

// The shared sentence for files that end early, used by most formats without a message of their
// own.
const std::string endsTooSoon = "The file ends before the image does.";

// Also the expected reason for HDR files cut to 40 bytes, as well as for 64 'x' bytes.
const std::string notAnImage = "It is not an image of a format the engine reads";

/// Files of every format cut to half their length and to their first 40
/// bytes: each must be refused, with the reason of its format's reader.
std::vector<RefusedCase> cutFiles()
{
    // The PNG and JPEG readers report cut files with their own damaged-file messages.
    const std::string pngEnds = "The PNG file is damaged: the file ends before the image does.";
    const std::string jpegEnds = "The JPEG file is damaged: Premature end of JPEG file.";
    // The reasons for the halved and the 40-byte versions differ where a reader fails at a
    // different point, e.g. a DDS file halved gives endsTooSoon but cut to 40 bytes ends within
    // its header.
    const struct
    {
        const char* name;
        std::string file;
        std::string halvedReason;
        std::string cut40Reason;
    } whole[] = {
        {"png", greyPng(16, 16), pngEnds, pngEnds},
        {"jpeg", jpegFile(16, 16, 3, false), jpegEnds, jpegEnds},
        {"jpegProgressive", jpegFile(16, 16, 3, true), jpegEnds, jpegEnds},
        {"bmp", bmpFile(16, 16), endsTooSoon, endsTooSoon},
        {"gif", gifFile(16, 16), endsTooSoon, endsTooSoon},
        {"tgaGrey", tgaFile(16, 16, 1), endsTooSoon, endsTooSoon},
        {"tgaColour", tgaFile(16, 16, 3), endsTooSoon, endsTooSoon},
        {"psd", psdFile(16, 16), endsTooSoon, endsTooSoon},
        {"pic", picFile(16, 16), "The image file is damaged: PIC file too short.", endsTooSoon},
        {"hdrRunLength", hdrFile(16, 16), endsTooSoon, notAnImage},
        {"hdrFlat", hdrFile(4, 16), endsTooSoon, notAnImage},
        {"pgm", netpbmFile('5', 16, 16, samples(16, 16, 1)), endsTooSoon, endsTooSoon},
        {"ppm", netpbmFile('6', 16, 16, samples(16, 16, 3)), endsTooSoon, endsTooSoon},
        {"dds", ddsFile(16, 16), endsTooSoon, "The DDS file ends within its header."},
        {"ktx", ktxFile(16, 16), "The KTX file ends within its image.", "The KTX file ends within its header."},
        {"astc", astcFile(16, 16), endsTooSoon, endsTooSoon},
    };
    // Two cases per file, named with Halved or Cut40; halving divides the byte length by two,
    // rounding down, so 301 bytes keep 150.
    std::vector<RefusedCase> cut;
    for (const auto& file : whole)
    {
        cut.push_back(
            {std::string(file.name) + "Halved", file.file.substr(0, file.file.size() / 2), file.halvedReason});
        // substr keeps the whole file if it has 40 bytes or fewer.
        cut.push_back({std::string(file.name) + "Cut40", file.file.substr(0, 40), file.cut40Reason});
    }
    return cut;
}

// Matches the 8192 passed by decode and the 16384 x 16384 headers below.
const std::string tooLarge = "It is 16384 x 16384 pixels, more than the 8192 x 8192 it may have.";

std::vector<RefusedCase> refusedFiles()
{
    // Hand-made files and damaged samples; bmpTooLarge writes two little-endian 16384s over the
    // eight bytes at offset 18, and the tooLarge rows add 64 sample bytes after their headers.
    std::vector<RefusedCase> refused = {
        {"jpegDamaged", caseFile("jpeg-damaged/tex.jpg"), "The JPEG file is damaged: Corrupt JPEG data"},
        {"pngDamaged", caseFile("png-damaged/hm.png"), "The PNG file is damaged: bad adaptive filter value."},
        {"hdrCutShort", caseFile("hdr-truncated/hdr_trunc.hdr"), endsTooSoon},
        {"jpegOfTooManyScans", jpegOfScans(16, 16, MAX_JPEG_SCANS + 1),
         "The JPEG file is damaged: more than " + std::to_string(MAX_JPEG_SCANS) + " scans."},
        {"pngTooLarge", pngHeader(16384, 16384), tooLarge},
        {"bmpTooLarge", bmpFile(4, 4).replace(18, 8, littleEndian(16384) + littleEndian(16384)), tooLarge},
        {"ddsTooLarge", ddsHeader(16384, 16384) + samples(64, 1, 1), tooLarge},
        {"ktxTooLarge", ktxHeader(16384, 16384) + samples(64, 1, 1), tooLarge},
        {"astcTooLarge", astcHeader(16384, 16384) + samples(64, 1, 1), tooLarge},
        {"pvrTooLarge", pvrHeader(16384, 16384) + samples(64, 1, 1), tooLarge},
        {"pvr", pvrFile(4, 4), "The engine has no decoder for PVR images."},
        {"ddsCubeMap", ddsFile(4, 4).replace(112, 4, littleEndian(0xFE00)), "The DDS file holds a cube map"},
        {"ktxOfALevelLargerThanItsFormatTakes", ktxOf(0x8D64, 4, 4, 16),
         "The KTX file's header is damaged: its level 0 holds 16 bytes where its pixel format takes 8."},
        // 16 bytes a block, which the engine takes for 8.
        {"ktxOfEtc2WithAlpha", ktxOf(0x9278, 4, 4, 16),
         "The KTX file's header is damaged: its level 0 holds 16 bytes where its pixel format takes 8."},
        {"ktxOfKeysAndValuesPastItsEnd", ktxFile(4, 4).replace(60, 4, littleEndian(55)),
         "The KTX file ends within its image."},
        {"astcOfAnUnknownBlock", astcFile(4, 4).replace(4, 2, "\x03\x03"),
         "The ASTC file's pixel format is one the engine does not know."},
        {"pgmOfAHeightTooLarge", "P5\n9 # a comment\n 81666666666\n255\n" + samples(9, 9, 1),
         "The PGM or PPM file's header gives a number too large to read."},
        {"empty", "", "The file is empty."},
        {"unknown", std::string(64, 'x'), notAnImage},
    };
    // The cut files come after the hand-made ones.
    for (const RefusedCase& cut : cutFiles())
        refused.push_back(cut);
    return refused;
}
} // namespace

TEST_P(RefusedImageTest, IsRefusedWithItsReason)
{
    const RefusedCase& row = GetParam();
    Ogre::Image image;
    try
    {
        decode(row.file, image);
        // Reaching this line means decoding returned without throwing, which is itself the
        // failure.
        ADD_FAILURE() << "decoded";
    }
    catch (const Ogre::Exception& e)
    {
        // rfind(reason, 0) returns 0 only when the description starts with the reason, so "The
        // JPEG file is damaged: Corrupt JPEG data" matches whatever the reader adds after it;
        // otherwise the full description is printed.
        EXPECT_EQ(e.getDescription().rfind(row.reason, 0), 0u) << e.getDescription();
    }
}

// Builds all cases from refusedFiles when the suite is set up and names them by row.name, so every
// name, including the Halved and Cut40 ones, must be unique.
INSTANTIATE_TEST_SUITE_P(Files, RefusedImageTest, testing::ValuesIn(refusedFiles()),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });
