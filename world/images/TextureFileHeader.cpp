#include "world/images/TextureFileHeader.h"

#include "world/images/ImageFault.h"

#include <OgreException.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
const char* const headerSource = "readTextureFileHeader";

/// The fixed-size header of a file, read whole, as little-endian numbers.
class HeaderBytes
{
public:
    HeaderBytes(Ogre::DataStream& stream, size_t size, const std::string& kind)
        : bytes(size, '\0')
    {
        if (stream.read(&bytes[0], size) != size)
            imageFault("The " + kind + " file ends within its header.", headerSource);
    }

    std::uint32_t byte(size_t at) const { return std::uint8_t(bytes[at]); }
    /// The little-endian number of `count` bytes at `at`.
    std::uint32_t number(size_t at, size_t count = 4) const
    {
        std::uint32_t value = 0;
        for (size_t i = count; i-- > 0;)
            value = value << 8 | byte(at + i);
        return value;
    }

private:
    std::string bytes;
};

[[noreturn]] void damaged(const std::string& kind, const std::string& what)
{
    imageFault("The " + kind + " file's header is damaged: " + what + ".", headerSource);
}

/// Refuses a file of more than one image.
[[noreturn]] void layered(const std::string& kind, const std::string& what)
{
    imageFault("The " + kind + " file holds " + what + "; only flat images are read.", headerSource);
}

/// Refuses a volume of more than one layer (0 and 1 both mean a flat image).
void refuseVolume(const std::string& kind, std::uint32_t depth)
{
    if (depth > 1)
        layered(kind, "a volume of " + std::to_string(depth) + " layers");
}

/// Refuses an array of more than one image (0 and 1 both mean one image).
void refuseArray(const std::string& kind, std::uint32_t count)
{
    if (count > 1)
        layered(kind, "an array of " + std::to_string(count) + " images");
}

/// Refuses a cube map, and any other number of faces than one.
void refuseFaces(const std::string& kind, std::uint32_t faces)
{
    if (faces == 6)
        layered(kind, "a cube map");
    if (faces != 1)
        damaged(kind, "it gives " + std::to_string(faces) + " faces");
}

/// The number of levels of a full mipmap chain: the larger side halved down
/// to 1.
std::uint32_t fullChain(const ImageHeader& header)
{
    std::uint32_t levels = 1;
    for (unsigned side = std::max(header.width, header.height); side > 1; side >>= 1)
        ++levels;
    return levels;
}

void checkMipmaps(const std::string& kind, std::uint32_t levels, const ImageHeader& header)
{
    if (levels == 0 || levels > fullChain(header))
        damaged(kind, "it gives " + std::to_string(levels) + " mipmap levels for an image of "
                          + std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels");
}

ImageHeader readDds(Ogre::DataStream& stream)
{
    const HeaderBytes bytes(stream, 128, "DDS");
    if (bytes.number(4) != 124 || bytes.number(76) != 32)
        damaged("DDS", "its parts are not the sizes they must be");
    const ImageHeader header{bytes.number(16), bytes.number(12), false};
    const std::uint32_t caps = bytes.number(108);
    const std::uint32_t moreCaps = bytes.number(112);
    if (moreCaps & 0x200)
        layered("DDS", "a cube map");
    if (moreCaps & 0x200000)
        refuseVolume("DDS", bytes.number(24));
    // Only with this flag are the levels read, and no level is read as 255.
    if (caps & 0x400000)
        checkMipmaps("DDS", bytes.number(28), header);
    const bool extended = bytes.number(84) == 0x30315844; // "DX10"
    if (extended)
    {
        const HeaderBytes extension(stream, 20, "DDS");
        if (extension.number(8) & 0x4)
            layered("DDS", "a cube map");
        refuseArray("DDS", extension.number(12));
    }
    return header;
}

ImageHeader readKtx(Ogre::DataStream& stream)
{
    const HeaderBytes bytes(stream, 64, "KTX");
    if (bytes.number(12) != 0x04030201)
        damaged("KTX", "its numbers are not stored little-endian");
    const ImageHeader header{bytes.number(36), bytes.number(40), false};
    refuseVolume("KTX", bytes.number(44));
    refuseArray("KTX", bytes.number(48));
    refuseFaces("KTX", bytes.number(52));
    checkMipmaps("KTX", bytes.number(56), header);
    return header;
}

ImageHeader readAstc(Ogre::DataStream& stream)
{
    const HeaderBytes bytes(stream, 16, "ASTC");
    refuseVolume("ASTC", bytes.number(13, 3));
    return {bytes.number(7, 3), bytes.number(10, 3), false};
}

ImageHeader readPvr(Ogre::DataStream& stream)
{
    const HeaderBytes bytes(stream, 52, "PVR");
    const ImageHeader header{bytes.number(28), bytes.number(24), false};
    refuseVolume("PVR", bytes.number(32));
    refuseArray("PVR", bytes.number(36));
    refuseFaces("PVR", bytes.number(40));
    checkMipmaps("PVR", bytes.number(44), header);
    return header;
}
} // namespace

ImageHeader readTextureFileHeader(ImageFileFormat format, Ogre::DataStream& stream)
{
    switch (format)
    {
    case ImageFileFormat::Dds:
        return readDds(stream);
    case ImageFileFormat::Ktx:
        return readKtx(stream);
    case ImageFileFormat::Astc:
        return readAstc(stream);
    case ImageFileFormat::Pvr:
        return readPvr(stream);
    default:
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Not a texture file format", headerSource);
    }
}
