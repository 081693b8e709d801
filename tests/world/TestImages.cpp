#include "TestImages.h"

#include "support/HeadlessEngine.h"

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

void saveImage(const std::string& folder, const std::string& name, Ogre::PixelFormat format,
    Ogre::uint32 width, Ogre::uint32 height)
{
    Ogre::Image image(format, width, height);
    std::memset(image.getData(), 128, image.getSize());
    image.save(folder + name);
}

std::string bigEndian(std::uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes)
    {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string pngChunk(const std::string& type, const std::string& data)
{
    return bigEndian(std::uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
}

/// The bytes in a zlib stream of uncompressed deflate blocks.
std::string storedZlib(const std::string& bytes)
{
    std::string stream = "\x78\x01";
    std::size_t at = 0;
    do
    {
        const std::size_t length = std::min<std::size_t>(bytes.size() - at, 65535);
        const bool last = at + length == bytes.size();
        stream += {char(last), char(length), char(length >> 8), char(~length), char(~length >> 8)};
        stream += bytes.substr(at, length);
        at += length;
    } while (at < bytes.size());
    std::uint32_t a = 1, b = 0;
    for (const char byte : bytes)
    {
        a = (a + std::uint8_t(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return stream + bigEndian(b << 16 | a);
}

/// A mid-grey PNG image with the given bits per sample (8 or 16), written
/// byte by byte: the engine's codec writes 8 bits only.
void writeGreyPng(const std::string& folder, const std::string& name, std::uint32_t width, std::uint32_t height,
    unsigned bitDepth)
{
    const std::string header = bigEndian(width) + bigEndian(height) + std::string{char(bitDepth), 0, 0, 0, 0};
    const std::string row = std::string(1, '\0') + std::string(width * bitDepth / 8, char(128));
    std::string rows;
    for (std::uint32_t y = 0; y < height; ++y)
        rows += row;
    std::ofstream(folder + name, std::ios::binary) << "\x89PNG\r\n\x1a\n" << pngChunk("IHDR", header)
                                                   << pngChunk("IDAT", storedZlib(rows)) << pngChunk("IEND", "");
}

/// The header of a grey PNG image, with no pixel data after it: an image
/// whose size only its header tells, and that no codec can decode.
void writePngHeader(const std::string& folder, const std::string& name, std::uint32_t width, std::uint32_t height)
{
    const std::string header = bigEndian(width) + bigEndian(height) + std::string{8, 0, 0, 0, 0};
    std::ofstream(folder + name, std::ios::binary) << "\x89PNG\r\n\x1a\n" << pngChunk("IHDR", header);
}

/// A mid-grey TGA image, uncompressed, written byte by byte: the engine's
/// codec reads TGA files but writes none.
void writeGreyTga(const std::string& folder, const std::string& name, std::uint16_t width, std::uint16_t height)
{
    // No image id, no colour map, type 3 (grey), origin 0, 0, the size,
    // 8 bits a pixel.
    const std::string header = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(width), char(width >> 8),
                                char(height), char(height >> 8), 8, 0};
    std::ofstream(folder + name, std::ios::binary) << header << std::string(std::size_t(width) * height, char(128));
}

}

const TestImages& TestImages::instance()
{
    static TestImages images;
    return images;
}

TestImages::TestImages()
{
    HeadlessEngine::instance();
    const auto folderPath = std::filesystem::temp_directory_path()
        / ("vellumar-world-images-" + std::to_string(getpid()));
    std::filesystem::create_directories(folderPath);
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
    writeGreyTga(path, "grey257x257.tga", 257, 257);
    writePngHeader(path, "header8193x8193.png", 8193, 8193);
    writePngHeader(path, "header16385x16385.png", 16385, 16385);
    writePngHeader(path, "header32768x32768.png", 32768, 32768);
    std::ofstream(path + "broken.png") << "not an image";
    ::mkfifo((path + "pipe.png").c_str(), 0600);

    // The folder is indexed when it is added, so the images come first.
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    resources.addResourceLocation(path, "FileSystem", resources.getWorldResourceGroupName());
}

TestImages::~TestImages()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
