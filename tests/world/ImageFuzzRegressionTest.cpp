// Inputs that once made the image decoders fail (the image fuzz target's
// findings), each decoded again as an ordinary test: the decoders must end,
// refusing the file with a reason or decoding an image of its header's size.

#include "world/images/ImageDecoding.h"

#include "support/HeadlessEngine.h"
#include "support/KeptInputs.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
const fs::path regressionFolder = fs::path(VELLUMAR_TEST_DATA_DIR) / "image-fuzz";

class ImageFuzzRegressionTest : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { HeadlessEngine::instance(); }
};
} // namespace

TEST_P(ImageFuzzRegressionTest, IsRefusedWithAReasonOrDecodedAtItsHeadersSize)
{
    std::ifstream file(regressionFolder / GetParam(), std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    std::string bytes = read.str();
    Ogre::MemoryDataStream stream(&bytes[0], bytes.size(), false, true);
    Ogre::Image image;
    try
    {
        decodeImage(stream, 1024, image);
    }
    catch (const Ogre::Exception& e)
    {
        EXPECT_FALSE(e.getDescription().empty());
        return;
    }
    Ogre::MemoryDataStream again(&bytes[0], bytes.size(), false, true);
    const ImageHeader header = readImageHeader(again);
    EXPECT_EQ(image.getWidth(), header.width);
    EXPECT_EQ(image.getHeight(), header.height);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ImageFuzzRegressionTest, testing::ValuesIn(keptInputs(regressionFolder)),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return keptInputTestName(info.param);
                         });
