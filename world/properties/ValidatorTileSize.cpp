#include "world/properties/ValidatorTileSize.h"

#include "world/properties/Validators.h"

#include <OgreStringConverter.h>

namespace
{

std::string acceptedSizes()
{
    std::string sizes;
    for (std::uint32_t size = ValidatorTileSize::minimum; size <= ValidatorTileSize::maximum; size = 2 * size - 1)
        sizes += (sizes.empty() ? "" : size == ValidatorTileSize::maximum ? " or " : ", ") + std::to_string(size);
    return sizes;
}

}

ValidatorTileSize::ValidatorTileSize()
    : Validator("Please enter a tile size of " + acceptedSizes() + "!")
{
}

bool ValidatorTileSize::validate(const std::string& text)
{
    const std::uint32_t n = Ogre::StringConverter::parseUnsignedInt(text);
    return minimum <= n && n <= maximum && isPowerOfTwo(n - 1);
}
