#include "world/properties/Validators.h"

#include "world/images/ImageDecoding.h"
#include "world/properties/RangeMessage.h"

#include <OgreArchive.h>
#include <OgreException.h>
#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <limits>

namespace
{

constexpr std::uint32_t ushortMax = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint32_t uintMax = std::numeric_limits<std::uint32_t>::max();

const Ogre::String& worldGroup()
{
    return Ogre::ResourceGroupManager::getSingleton().getWorldResourceGroupName();
}

/// False when `name` finds something that is not a regular file (a FIFO, a
/// device, a folder), in the file system or in a folder of the world group:
/// opening it could block or read forever.
bool namesOnlyRegularFiles(const std::string& name)
{
    std::error_code error;
    if (isImagePath(name))
        return !std::filesystem::exists(name, error) || std::filesystem::is_regular_file(name, error);
    // Found in the world group: each file of that name must be regular.
    const Ogre::FileInfoListPtr found =
        Ogre::ResourceGroupManager::getSingleton().findResourceFileInfo(worldGroup(), name);
    for (const Ogre::FileInfo& info : *found)
    {
        if (info.filename != name || info.archive->getType() != "FileSystem")
            continue;
        if (!std::filesystem::is_regular_file(info.archive->getName() + "/" + info.filename, error))
            return false;
    }
    return true;
}

/// Runs `load` unless `name` finds something that is not a regular file; an
/// engine exception becomes a false result and the message that the image
/// called `name` could not be loaded.
template <typename Load>
bool reportingFailure(const std::string& name, std::string& message, const Load& load)
{
    if (!namesOnlyRegularFiles(name))
    {
        message = "Could not load the image: '" + name + "'.\nIt is not a regular file.";
        return false;
    }
    try
    {
        load();
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        message = "Could not load the image: '" + name + "'.\n" + e.getDescription();
        return false;
    }
}

/// Reads the size of the image called `name` from its header. A side above
/// maxSide is refused with a sentence in which `kind` names what the terrain
/// takes the image for, followed by `why`.
ImageSizeCheck readSizeUpTo(unsigned maxSide, const std::string& kind, const std::string& why,
                            const std::string& name, unsigned& width, unsigned& height, std::string& message)
{
    ImageHeader header;
    if (!reportingFailure(name, message, [&] { header = readImageHeader(*openWorldImage(name)); }))
        return ImageSizeCheck::Unreadable;
    if (header.width > maxSide || header.height > maxSide)
    {
        message = "The " + kind + " image '" + name + "' is " + std::to_string(header.width) + " x "
            + std::to_string(header.height) + " pixels; the terrain takes " + kind + "s of at most "
            + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " pixels. " + why;
        return ImageSizeCheck::TooLarge;
    }
    width = header.width;
    height = header.height;
    return ImageSizeCheck::Read;
}

}

ValidatorNull nullValidator;
ValidatorURange ushortRangeValidator(0, ushortMax, rangeMessage(0, ushortMax));
ValidatorURange uintRangeValidator(0, uintMax, rangeMessage(0, uintMax));

bool isPowerOfTwo(std::uint32_t v)
{
    return v != 0 && v <= (1u << 30) && (v & (v - 1)) == 0;
}

bool isImagePath(const std::string& name)
{
    return !name.empty() && name[0] == '/';
}

Ogre::DataStreamPtr openWorldImage(const std::string& name)
{
    if (!isImagePath(name))
        return Ogre::ResourceGroupManager::getSingleton().openResource(name, worldGroup());
    auto file = std::make_unique<std::ifstream>(name, std::ios::binary);
    if (!*file)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cannot open the file '" + name + "'", "openWorldImage");
    // The data stream owns the file stream from here on.
    return std::make_shared<Ogre::FileStreamDataStream>(name, file.release());
}

void decodeWorldImage(Ogre::Image& image, const std::string& name, unsigned maxSide)
{
    decodeImage(*openWorldImage(name), maxSide, image);
}

std::string readWorldImage(const std::string& name)
{
    return openWorldImage(name)->getAsString();
}

void decodeImageBytes(Ogre::Image& image, const std::string& bytes, unsigned maxSide)
{
    // The stream reads the bytes where they are, without a copy.
    Ogre::MemoryDataStream stream(const_cast<char*>(bytes.data()), bytes.size(), false, true);
    decodeImage(stream, maxSide, image);
}

bool loadWorldImage(Ogre::Image& image, const std::string& name, unsigned maxSide, std::string& message)
{
    return reportingFailure(name, message, [&] { decodeWorldImage(image, name, maxSide); });
}

bool loadWorldImage(Ogre::Image& image, bool& sixteenBits, const std::string& name, unsigned maxSide,
                    std::string& message)
{
    return reportingFailure(name, message, [&] {
        decodeWorldImage(image, name, maxSide);
        sixteenBits = readImageHeader(*openWorldImage(name)).sixteenBits;
    });
}

ImageSizeCheck readHeightmapSize(const std::string& name, unsigned& width, unsigned& height, std::string& message)
{
    return readSizeUpTo(MAX_HEIGHTMAP_SIDE, "heightmap",
                        "The next size, 8193 x 8193, takes more than 3 GB of memory and a minute to build.", name,
                        width, height, message);
}

ImageSizeCheck readTextureSize(const std::string& name, unsigned& width, unsigned& height, std::string& message)
{
    return readSizeUpTo(MAX_TEXTURE_SIDE, "texture", "The next size, 16384 x 16384, takes more than 2 GB of memory.",
                        name, width, height, message);
}
