/*
 * Checks that a text's unsigned number lies in [min, max], and clamps a refused number to the
 * bound it went past.
 */
#include "world/properties/ValidatorURange.h"

#include <OgreStringConverter.h>

ValidatorURange::ValidatorURange(std::uint32_t min, std::uint32_t max, const std::string& message)
    : Validator(message), min(min), max(max)
{
}

bool ValidatorURange::validate(const std::string& text)
{
    // Ogre reads unparsable text as 0, so when min is above 0 such text is refused.
    const std::uint32_t n = Ogre::StringConverter::parseUnsignedInt(text);
    return min <= n && n <= max;
}

bool ValidatorURange::nearestAccepted(const std::string& text, std::string& nearest)
{
    if (validate(text))
        return false;
    // A refused number lies either below min or above max, so one comparison picks the bound.
    nearest = std::to_string(Ogre::StringConverter::parseUnsignedInt(text) < min ? min : max);
    return true;
}
