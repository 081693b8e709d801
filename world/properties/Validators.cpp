#include "world/properties/Validators.h"

#include "world/properties/PngBitDepth.h"
#include "world/properties/RangeMessage.h"

#include <OgreArchive.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <filesystem>
#include <limits>

namespace
{

constexpr std::uint32_t ushortMax = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint32_t uintMax = std::numeric_limits<std::uint32_t>::max();

const Ogre::String& worldGroup()
{
    return Ogre::ResourceGroupManager::getSingleton().getWorldResourceGroupName();
}

/// False when a folder of the world group holds something called `name`
/// that is not a regular file (a FIFO, a device, a folder): opening it could
/// block or read forever.
bool namesOnlyRegularFiles(const std::string& name)
{
    const Ogre::FileInfoListPtr found =
        Ogre::ResourceGroupManager::getSingleton().findResourceFileInfo(worldGroup(), name);
    for (const Ogre::FileInfo& info : *found)
    {
        if (info.filename != name || info.archive->getType() != "FileSystem")
            continue;
        std::error_code error;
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

}

ValidatorNull nullValidator;
ValidatorURange ushortRangeValidator(0, ushortMax, rangeMessage(0, ushortMax));
ValidatorURange uintRangeValidator(0, uintMax, rangeMessage(0, uintMax));

bool isPowerOfTwo(std::uint32_t v)
{
    return v != 0 && v <= (1u << 30) && (v & (v - 1)) == 0;
}

bool loadWorldImage(Ogre::Image& image, const std::string& name, std::string& message)
{
    return reportingFailure(name, message, [&] { image.load(name, worldGroup()); });
}

bool loadWorldImage(Ogre::Image& image, unsigned& storedBitDepth, const std::string& name, std::string& message)
{
    return reportingFailure(name, message, [&] {
        image.load(name, worldGroup());
        const Ogre::DataStreamPtr file = Ogre::ResourceGroupManager::getSingleton().openResource(name, worldGroup());
        const unsigned pngDepth = pngBitDepth(*file);
        storedBitDepth = pngDepth ? pngDepth : 8;
    });
}
