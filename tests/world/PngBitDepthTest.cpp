/*
 * Checks that pngBitDepth takes the bit depth from the header chunk of PNG bytes held in memory,
 * and gives 0 when the bytes are not a PNG, end too early, or start with another chunk.
 */
#include "world/properties/PngBitDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

unsigned bitDepthOf(std::string bytes)
{
    Ogre::MemoryDataStream stream(&bytes[0], bytes.size());
    return pngBitDepth(stream);
}

const std::string signature("\x89PNG\r\n\x1a\n", 8);
const std::string headerStart = signature + std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\1\1\0\0\1\1", 8);

TEST(PngBitDepth, ReadsTheImageHeaderAndNothingElse)
{
    // The byte right after headerStart is the one read as the bit depth, as the 16 and 8 results
    // show.
    EXPECT_EQ(bitDepthOf(headerStart + std::string("\x10\0\0\0\0", 5)), 16u);
    EXPECT_EQ(bitDepthOf(headerStart + std::string("\x08\0\0\0\0", 5)), 8u);
    // Not a PNG image, or one cut short before its bit depth.
    EXPECT_EQ(bitDepthOf("P5\n257 257\n65535\n"), 0u);
    EXPECT_EQ(bitDepthOf(headerStart), 0u);
    EXPECT_EQ(bitDepthOf(""), 0u);
    std::string otherChunk = headerStart + std::string("\x10", 1);
    // Offset 12 is the chunk type, after eight signature bytes and four length bytes, so the first
    // chunk is no longer the header.
    otherChunk.replace(12, 4, "IDAT");
    EXPECT_EQ(bitDepthOf(otherChunk), 0u);
}

}
