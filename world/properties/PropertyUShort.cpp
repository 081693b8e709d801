/*
 * Stores an unsigned 16-bit property, converted to and from decimal text by Ogre's string
 * converter.
 */
#include "world/properties/PropertyUShort.h"

#include <OgreStringConverter.h>

PropertyUShort::PropertyUShort(const std::string& name, std::uint16_t value, Validator& validator)
    : Property(name, validator), value(value)
{
}

std::string PropertyUShort::toString() const
{
    return Ogre::StringConverter::toString(static_cast<std::int32_t>(value));
}

void PropertyUShort::fromString(const std::string& text)
{
    // The cast keeps only the low 16 bits, so 65537 becomes 1.
    value = static_cast<std::uint16_t>(Ogre::StringConverter::parseUnsignedInt(text));
}
