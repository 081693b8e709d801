/*
 * Builds the sample image folder once per test process and adds it to the world resource group, so
 * validators and tests can name an image without a path. The constructor starts the headless
 * engine first, because saving through the engine's image codec and registering a resource
 * location both use its singletons. It then writes each file, some through the codec and some byte
 * by byte through image_files helpers, plus a file holding no image and a FIFO. It registers the
 * folder last. The destructor deletes the folder and everything in it.
 */
#include "TestImages.h"

#include "support/HeadlessEngine.h"
#include "support/ImageFiles.h"

#include <OgreImage.h>
#include <OgreResourceGroupManager.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

// Every byte is set to 128, so each sample is mid-grey whatever the format. The codec picks the
// file type from the name's extension, and folder must end with a separator because the name is
// appended directly.
void saveImage(const std::string& folder, const std::string& name, Ogre::PixelFormat format,
    Ogre::uint32 width, Ogre::uint32 height)
{
    Ogre::Image image(format, width, height);
    std::memset(image.getData(), 128, image.getSize());
    image.save(folder + name);
}

/// A mid-grey PNG image with the given bits per sample (8 or 16), written
/// byte by byte: the engine's codec writes 8 bits only.
void writeGreyPng(const std::string& folder, const std::string& name, std::uint32_t width, std::uint32_t height,
    int bitDepth)
{
    // Each pixel is one sample of bitDepth/8 bytes, all 128. For 257 x 257 at 16 bits that is
    // 257*257*16/8 = 132098 bytes. The size_t cast comes first so the product is not taken in 32
    // bits.
    const std::string rows(size_t(width) * height * unsigned(bitDepth) / 8, char(128));
    std::ofstream(folder + name, std::ios::binary) << image_files::pngFile(width, height, 0, bitDepth, rows);
}

}

// The function-local static is built on the first call and destroyed at program exit, so one
// folder serves every test in the process.
const TestImages& TestImages::instance()
{
    static TestImages images;
    return images;
}

TestImages::TestImages()
{
    HeadlessEngine::instance();
    // The process id in the name keeps test runs that happen at the same time from sharing a
    // folder.
    const auto folderPath = std::filesystem::temp_directory_path()
        / ("vellumar-world-images-" + std::to_string(getpid()));
    std::filesystem::create_directories(folderPath);
    // The path keeps a trailing slash so that file names can be appended directly, both here and
    // in the tests.
    path = folderPath.string() + "/";

    saveImage(path, "grey1x1.png", Ogre::PF_L8, 1, 1);
    saveImage(path, "grey2x2.png", Ogre::PF_L8, 2, 2);
    saveImage(path, "grey256x256.png", Ogre::PF_L8, 256, 256);
    saveImage(path, "grey257x257.png", Ogre::PF_L8, 257, 257);
    saveImage(path, "grey513x257.png", Ogre::PF_L8, 513, 257);
    saveImage(path, "grey257x513.png", Ogre::PF_L8, 257, 513);
    saveImage(path, "terrain1.png", Ogre::PF_L8, 1025, 1025);
    saveImage(path, "rgb256x512.png", Ogre::PF_BYTE_RGB, 256, 512);
    saveImage(path, "rgb100x100.png", Ogre::PF_BYTE_RGB, 100, 100);
    saveImage(path, "rgb257x257.png", Ogre::PF_BYTE_RGB, 257, 257);
    writeGreyPng(path, "grey8bit257x257.png", 257, 257, 8);
    writeGreyPng(path, "grey16bit257x257.png", 257, 257, 16);
    std::ofstream(path + "grey257x257.tga", std::ios::binary) << image_files::tgaFile(257, 257, 1);
    for (const std::uint32_t side : {8193, 16385, 32768})
    {
        const std::string name = "header" + std::to_string(side) + "x" + std::to_string(side) + ".png";
        std::ofstream(path + name, std::ios::binary) << image_files::pngHeader(side, side);
    }
    std::ofstream(path + "rgba4x4.dds", std::ios::binary) << image_files::ddsFile(4, 4);
    std::ofstream(path + "header16384x16384.dds", std::ios::binary) << image_files::ddsHeader(16384, 16384);
    // This file is written in text mode, since it only has to fail decoding.
    std::ofstream(path + "broken.png") << "not an image";
    ::mkfifo((path + "pipe.png").c_str(), 0600);

    // The folder is indexed when it is added, so the images come first.
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    resources.addResourceLocation(path, "FileSystem", resources.getWorldResourceGroupName());
}

TestImages::~TestImages()
{
    std::error_code ignored;
    // The error_code overload reports failures instead of throwing, so the destructor cannot throw
    // while the program exits.
    std::filesystem::remove_all(path, ignored);
}
