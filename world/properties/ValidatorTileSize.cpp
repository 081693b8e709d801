/*
 * Accepts terrain tile sizes of the form 2^n+1 between minimum and maximum, builds the message
 * that lists them, and maps a refused number to the nearest accepted size.
 */
#include "world/properties/ValidatorTileSize.h"

#include "world/properties/Validators.h"

#include <OgreStringConverter.h>

namespace
{

std::string acceptedSizes()
{
    std::string sizes;
    // Each step turns 2^n+1 into 2^(n+1)+1 (2*17-1 = 33), so from 17 to 129 the text is "17, 33,
    // 65 or 129".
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
    // n - 1 must be a power of two, so 65 passes as 64; 0, which is also what unparsable text
    // gives, fails the minimum first.
    return minimum <= n && n <= maximum && isPowerOfTwo(n - 1);
}

bool ValidatorTileSize::nearestAccepted(const std::string& text, std::string& nearest)
{
    if (validate(text))
        return false;
    // Held in 64 bits so that 2 * size - 1 and the differences cannot wrap.
    const std::uint64_t n = Ogre::StringConverter::parseUnsignedInt(text);
    std::uint64_t best = minimum;
    for (std::uint64_t size = minimum; size <= maximum; size = 2 * size - 1)
        if ((n > size ? n - size : size - n) <= (n > best ? n - best : best - n))
            best = size;
    nearest = std::to_string(best);
    return true;
}
