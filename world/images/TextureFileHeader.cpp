#include "world/images/TextureFileHeader.h"

#include "world/images/ImageFault.h"

#include <OgreException.h>
#include <OgrePixelFormat.h>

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
    /// Reads size bytes of the file of that kind, in which they are `part`.
    HeaderBytes(Ogre::DataStream& stream, size_t size, const std::string& kind, const std::string& part = "header")
        : bytes(size, '\0')
    {
        if (stream.read(&bytes[0], size) != size)
            imageFault("The " + kind + " file ends within its " + part + ".", headerSource);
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

/// The pixel format the engine's KTX codec takes an OpenGL internal format
/// for: three of ETC2 and fourteen of ASTC; any other for ETC1.
Ogre::PixelFormat ktxFormat(std::uint32_t glInternalFormat)
{
    switch (glInternalFormat)
    {
    case 0x9274:
        return Ogre::PF_ETC2_RGB8;
    case 0x9276:
        return Ogre::PF_ETC2_RGB8A1;
    case 0x9278:
        return Ogre::PF_ETC2_RGBA8;
    default:
        if (glInternalFormat >= 0x93B0 && glInternalFormat <= 0x93BD)
            return Ogre::PixelFormat(Ogre::PF_ASTC_RGBA_4X4_LDR + (glInternalFormat - 0x93B0));
        return Ogre::PF_ETC1_RGB8;
    }
}

/// Moves the stream on by count bytes, which must be in the file.
void skipWithin(Ogre::DataStream& stream, std::uint32_t count)
{
    if (count > stream.size() - stream.tell())
        imageFault("The KTX file ends within its image.", headerSource);
    stream.skip(long(count));
}

/// Each level of the image in a KTX file is its size in bytes, then its
/// bytes. The engine's codec fills a buffer the size its pixel format gives
/// each level with as many bytes as the file says, so each level must
/// hold just that; its key and value data, which the codec skips, must be
/// in the file.
void checkKtxLevels(Ogre::DataStream& stream, const HeaderBytes& bytes, const ImageHeader& header)
{
    skipWithin(stream, bytes.number(60));
    const Ogre::PixelFormat format = ktxFormat(bytes.number(28));
    for (std::uint32_t level = 0; level < bytes.number(56); ++level)
    {
        const HeaderBytes size(stream, 4, "KTX", "image");
        const size_t takes = Ogre::PixelUtil::getMemorySize(std::max(header.width >> level, 1u),
                                                            std::max(header.height >> level, 1u), 1, format);
        if (size.number(0) != takes)
            damaged("KTX", "its level " + std::to_string(level) + " holds " + std::to_string(size.number(0))
                               + " bytes where its pixel format takes " + std::to_string(takes));
        skipWithin(stream, size.number(0));
    }
}

/// What the header of a KTX or PVR file gives: the size of its image, and
/// how many of it there are.
struct ImageLayout
{
    std::string kind;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t depth;
    std::uint32_t arrayElements;
    std::uint32_t faces;
    std::uint32_t levels;
};

/// The size of a file's one flat image, refusing any other layout.
ImageHeader flatImage(const ImageLayout& layout)
{
    const ImageHeader header{layout.width, layout.height, false};
    refuseVolume(layout.kind, layout.depth);
    refuseArray(layout.kind, layout.arrayElements);
    refuseFaces(layout.kind, layout.faces);
    checkMipmaps(layout.kind, layout.levels, header);
    return header;
}

ImageHeader readKtx(const HeaderBytes& bytes)
{
    if (bytes.number(12) != 0x04030201)
        damaged("KTX", "its numbers are not stored little-endian");
    return flatImage({"KTX", bytes.number(36), bytes.number(40), bytes.number(44), bytes.number(48),
                      bytes.number(52), bytes.number(56)});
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
    return flatImage({"PVR", bytes.number(28), bytes.number(24), bytes.number(32), bytes.number(36),
                      bytes.number(40), bytes.number(44)});
}
} // namespace

ImageHeader readTextureFileHeader(ImageFileFormat format, Ogre::DataStream& stream)
{
    switch (format)
    {
    case ImageFileFormat::Dds:
        return readDds(stream);
    case ImageFileFormat::Ktx:
        return readKtx(HeaderBytes(stream, 64, "KTX"));
    case ImageFileFormat::Astc:
        return readAstc(stream);
    case ImageFileFormat::Pvr:
        return readPvr(stream);
    default:
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Not a texture file format", headerSource);
    }
}

void checkTextureFileLevels(ImageFileFormat format, Ogre::DataStream& stream)
{
    if (format != ImageFileFormat::Ktx)
        return;
    const HeaderBytes bytes(stream, 64, "KTX");
    checkKtxLevels(stream, bytes, readKtx(bytes));
}
