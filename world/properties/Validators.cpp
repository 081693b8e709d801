#include "world/properties/Validators.h"

#include "world/properties/PngBitDepth.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <limits>

namespace
{

std::string rangeMessage(std::uint32_t max)
{
    return "Please enter a value between 0 and " + std::to_string(max) + "!";
}

constexpr std::uint32_t ushortMax = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint32_t uintMax = std::numeric_limits<std::uint32_t>::max();

const Ogre::String& worldGroup()
{
    return Ogre::ResourceGroupManager::getSingleton().getWorldResourceGroupName();
}

/// Runs `load`; an engine exception becomes a false result and the message
/// that the image called `name` could not be loaded.
template <typename Load>
bool reportingFailure(const std::string& name, std::string& message, const Load& load)
{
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
ValidatorURange ushortRangeValidator(0, ushortMax, rangeMessage(ushortMax));
ValidatorURange uintRangeValidator(0, uintMax, rangeMessage(uintMax));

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
