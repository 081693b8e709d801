/*
 * Tests the property validators: the power-of-two check, range, tile-size and regular-expression
 * validators with their messages and nearest accepted values, and the texture and heightmap
 * validators on the sample images. Image tests call TestImages::instance() first so the folder
 * exists and is registered, letting images be named without a path. One test passes full paths
 * instead, and one reads damaged files from the test data folder. Where the message matters, each
 * case builds a new validator, because a validator keeps the message of its last rejection.
 */
#include "TestImages.h"

#include "world/properties/PropertyImage.h"
#include "world/properties/ValidatorHeightmap.h"
#include "world/properties/ValidatorRE.h"
#include "world/properties/ValidatorTexture.h"
#include "world/properties/ValidatorTileSize.h"
#include "world/properties/Validators.h"

#include <gtest/gtest.h>

// The cases check both sides of 2^8 and 2^30. 2^31 and the all-ones 32-bit value are expected
// false, so 2^30 is the largest value accepted.
TEST(IsPowerOfTwo, HoldsForTwoToTheZeroToThirty)
{
    const struct
    {
        std::uint32_t v;
        bool expected;
    } cases[] = {
        {0, false}, {1, true}, {2, true}, {3, false}, {6, false}, {256, true}, {257, false},
        {1073741824u, true}, {1073741825u, false}, {2147483648u, false}, {4294967295u, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPowerOfTwo(c.v), c.expected) << c.v;
}

TEST(GlobalValidators, RangesAndMessages)
{
    // The null validator accepts any text and has an empty message.
    EXPECT_TRUE(nullValidator.validate("anything"));
    EXPECT_EQ(nullValidator.getMessage(), "");

    EXPECT_TRUE(ushortRangeValidator.validate("0"));
    EXPECT_TRUE(ushortRangeValidator.validate("65535"));
    EXPECT_TRUE(ushortRangeValidator.validate("abc")) << "a text without a number reads 0";
    // 65536 is the first value that does not fit in 16 bits.
    EXPECT_FALSE(ushortRangeValidator.validate("65536"));
    EXPECT_EQ(ushortRangeValidator.getMessage(), "Please enter a value between 0 and 65535!");

    EXPECT_TRUE(uintRangeValidator.validate("4294967295"));
    EXPECT_EQ(uintRangeValidator.getMessage(), "Please enter a value between 0 and 4294967295!");
}

TEST(ValidatorURange, BoundsAreInclusive)
{
    // The message given here is the one getMessage returns, word for word.
    ValidatorURange range(10, 20, "Between 10 and 20");
    EXPECT_FALSE(range.validate("9"));
    EXPECT_TRUE(range.validate("10"));
    EXPECT_TRUE(range.validate("20"));
    EXPECT_FALSE(range.validate("21"));
    EXPECT_FALSE(range.validate("abc"));
    EXPECT_EQ(range.getMessage(), "Between 10 and 20");
}

TEST(ValidatorTileSize, AcceptsTheTileSizesThatBuildInGoodTime)
{
    // Only 17, 33, 65 and 129 pass, each 2^n+1. Text that is not a number and negative text are
    // refused.
    ValidatorTileSize validator;
    for (const char* accepted : {"17", "33", "65", "129"})
        EXPECT_TRUE(validator.validate(accepted)) << accepted;
    // 2, 3, 5 and 9 are sides the scene manager could build, slowly; 257 it cannot.
    for (const char* refused : {"0", "2", "3", "5", "9", "16", "18", "64", "128", "130", "257", "65553", "abc", "-15"})
        EXPECT_FALSE(validator.validate(refused)) << refused;
    EXPECT_EQ(validator.getMessage(), "Please enter a tile size of 17, 33, 65 or 129!");
}

// nearestAccepted returns true and writes the out string only for refused text. Text without a
// number reads as 0 and goes to 17. 40 goes to 33, since 40-33 = 7 is less than 65-40 = 25. 49
// sits 16 from both 33 and 65 and goes to 65.
TEST(NumberValidators, BringARefusedNumberToTheNearestAccepted)
{
    ValidatorTileSize tileSize;
    ValidatorURange range(10, 20, "Between 10 and 20");
    const struct
    {
        Validator& validator;
        const char* text;
        const char* nearest; // null: accepted, no nearest
    } cases[] = {
        {tileSize, "2", "17"},    {tileSize, "0", "17"},   {tileSize, "abc", "17"}, {tileSize, "40", "33"},
        {tileSize, "49", "65"},   {tileSize, "1000", "129"}, {tileSize, "65553", "129"}, {tileSize, "65", nullptr},
        {range, "9", "10"},       {range, "21", "20"},     {range, "15", nullptr},
        {nullValidator, "x", nullptr},
    };
    for (const auto& c : cases)
    {
        // The sentinel shows whether nearestAccepted wrote to the string.
        std::string nearest = "untouched";
        EXPECT_EQ(c.validator.nearestAccepted(c.text, nearest), c.nearest != nullptr) << c.text;
        EXPECT_EQ(nearest, c.nearest ? c.nearest : "untouched") << c.text;
        if (c.nearest)
        {
            // Every suggested value must itself pass the same validator.
            EXPECT_TRUE(c.validator.validate(nearest)) << c.text;
        }
    }
}

TEST(ValidatorRE, MatchesTheWholeText)
{
    // The pattern must match the whole text, so the empty text and text with extra letters at
    // either end fail.
    ValidatorRE digits("[0-9]+", "Digits only");
    EXPECT_TRUE(digits.validate("123"));
    EXPECT_FALSE(digits.validate("123a"));
    EXPECT_FALSE(digits.validate("a123"));
    EXPECT_FALSE(digits.validate(""));
    EXPECT_EQ(digits.getMessage(), "Digits only");
}

// In the texture cases, a null message means the validator's initial message must stay unchanged.
struct ImageCase
{
    const char* image;
    bool accepted;
    const char* message;
};

TEST(ValidatorTexture, AcceptsPowerOfTwoSides)
{
    // Makes sure the sample folder exists and is registered before images are looked up by bare
    // name.
    TestImages::instance();
    // Each validator is constructed with this text, and an accepted image leaves getMessage() at
    // it.
    const std::string initial = "The texture image width and height must be a power of 2!";
    const ImageCase cases[] = {
        {"rgb256x512.png", true, nullptr},
        {"grey1x1.png", true, nullptr},
        {"rgb100x100.png", false, "The texture image is an invalid size: 100 x 100. It should be 2^m, 2^n."},
        {"grey257x257.png", false, "The texture image is an invalid size: 257 x 257. It should be 2^m, 2^n."},
        // The file holds a header and no pixels: decoding it would fail
        // otherwise. Its sides are powers of two; only their size refuses it.
        {"header32768x32768.png", false,
         "The texture image 'header32768x32768.png' is 32768 x 32768 pixels; the terrain takes textures of at most "
         "8192 x 8192 pixels. The next size, 16384 x 16384, takes more than 2 GB of memory."},
        // The engine's own codec decodes DDS files; the size comes from the header.
        {"rgba4x4.dds", true, nullptr},
        {"header16384x16384.dds", false,
         "The texture image 'header16384x16384.dds' is 16384 x 16384 pixels; the terrain takes textures of at most "
         "8192 x 8192 pixels. The next size, 16384 x 16384, takes more than 2 GB of memory."},
    };
    for (const auto& c : cases)
    {
        // A new validator for each case, so a message from an earlier rejection cannot carry over.
        ValidatorTexture validator(initial);
        EXPECT_EQ(validator.validate(c.image), c.accepted) << c.image;
        EXPECT_EQ(validator.getMessage(), c.message ? c.message : initial) << c.image;
    }
}

TEST(ValidatorHeightmap, AcceptsGreyImagesWithSidesOfTwoToTheNPlusOne)
{
    TestImages::instance();
    const char* sizeMessage = "The heightmap image is an invalid size: 256 x 256. It should be 2^n+1, 2^n+1.";
    const ImageCase cases[] = {
        {"grey257x257.png", true, ""},
        {"grey2x2.png", true, ""},
        {"grey513x257.png", true, ""},
        {"grey256x256.png", false, sizeMessage},
        {"rgb257x257.png", false, "The heightmap image is not a grayscale image."},
        {"grey8bit257x257.png", true, ""},
        // The engine's codec reads it as 8-bit grey: only its file tells.
        {"grey16bit257x257.png", false, "The heightmap image is not a grayscale image."},
        // Every format the engine's codec reads has its size read from its header.
        {"grey257x257.tga", true, ""},
    };
    for (const auto& c : cases)
    {
        // Constructed with an empty message, so every accepted case expects "".
        ValidatorHeightmap validator("");
        EXPECT_EQ(validator.validate(c.image), c.accepted) << c.image;
        EXPECT_EQ(validator.getMessage(), c.message) << c.image;
    }
}

TEST(ValidatorHeightmap, RefusesAnImageTooLargeFromItsHeaderBeforeDecodingItSayingTheLargestSideAndWhy)
{
    TestImages::instance();
    ValidatorHeightmap validator("");
    // The file holds a header and no pixels: decoding it would fail otherwise.
    EXPECT_FALSE(validator.validate("header8193x8193.png"));
    // 4097 = 2^12+1 is the largest side accepted. The 8193 = 2^13+1 file is refused from its
    // header alone.
    EXPECT_EQ(validator.getMessage(), "The heightmap image 'header8193x8193.png' is 8193 x 8193 pixels; the terrain "
                                      "takes heightmaps of at most 4097 x 4097 pixels. The next size, 8193 x 8193, "
                                      "takes more than 3 GB of memory and a minute to build.");
}

TEST(ImageValidators, TakeAnImageByItsPathInTheFileSystem)
{
    // The folder ends with a slash, so a full path is the folder plus the name.
    const std::string folder = TestImages::instance().folder();
    ValidatorHeightmap heightmap("");
    ValidatorTexture texture("");
    EXPECT_TRUE(heightmap.validate(folder + "grey257x257.png")) << heightmap.getMessage();
    EXPECT_TRUE(texture.validate(folder + "rgb256x512.png")) << texture.getMessage();
    EXPECT_FALSE(heightmap.validate(folder + "rgb257x257.png"));
    EXPECT_EQ(heightmap.getMessage(), "The heightmap image is not a grayscale image.");
    for (const std::string name : {"missing.png", "pipe.png"})
    {
        EXPECT_FALSE(heightmap.validate(folder + name)) << name;
        // rfind(prefix, 0) == 0 checks that the message starts with the prefix, and leaves the
        // reason after it open. The FIFO case returns at all only if opening the file does not
        // block.
        EXPECT_EQ(heightmap.getMessage().rfind("Could not load the image: '" + folder + name + "'.", 0), 0u)
            << heightmap.getMessage();
    }
}

TEST(ValidatorHeightmap, AcceptanceKeepsTheMessageOfTheLastRejection)
{
    TestImages::instance();
    ValidatorHeightmap validator("");
    EXPECT_FALSE(validator.validate("rgb257x257.png"));
    EXPECT_TRUE(validator.validate("grey257x257.png"));
    // Accepting the grey image does not clear the message set by the earlier rejection of the RGB
    // image.
    EXPECT_EQ(validator.getMessage(), "The heightmap image is not a grayscale image.");
}

TEST(ImageValidators, RejectAnImageThatCannotBeLoadedWithoutTouchingTheValue)
{
    TestImages::instance();
    ValidatorTexture texture("initial");
    ValidatorHeightmap heightmap("");
    Validator* validators[] = {&texture, &heightmap};
    for (Validator* validator : validators)
    {
        for (const std::string name : {"missing.png", "broken.png", "pipe.png"})
        {
            // PropertyImage checks each new value through the validator. A refused value must
            // leave getValue() at the initial grey257x257.png.
            PropertyImage property("image", "grey257x257.png", *validator);
            EXPECT_FALSE(property.validate(name)) << name;
            EXPECT_EQ(validator->getMessage().rfind("Could not load the image: '" + name + "'.", 0), 0u)
                << validator->getMessage();
            EXPECT_EQ(property.getValue(), "grey257x257.png");
        }
    }
}

TEST(ImageValidators, RefuseADamagedImageWithItsReason)
{
    TestImages::instance();
    // These damaged files are read by full path from the test data folder, not from the registered
    // sample folder.
    const std::string badImages = std::string(VELLUMAR_TEST_DATA_DIR) + "/bad-images/";
    ValidatorTexture texture("");
    ValidatorHeightmap heightmap("");
    const struct
    {
        Validator& validator;
        std::string image;
        std::string reason;
    } cases[] = {
        {texture, badImages + "jpeg-damaged/tex.jpg", "The JPEG file is damaged: Corrupt JPEG data: bad Huffman code."},
        {texture, badImages + "hdr-truncated/hdr_trunc.hdr", "The file ends before the image does."},
        {heightmap, badImages + "png-damaged/hm.png", "The PNG file is damaged: bad adaptive filter value."},
        {heightmap, badImages + "hdr-truncated/hdr_trunc.hdr", "The file ends before the image does."},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(c.validator.validate(c.image)) << c.image;
        // The full message is the load-failure prefix, a newline, and then the decoder's reason.
        EXPECT_EQ(c.validator.getMessage(), "Could not load the image: '" + c.image + "'.\n" + c.reason);
    }
}
