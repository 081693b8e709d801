/*
 * Stores an unsigned 32-bit property, converted to decimal text and back by Ogre's string
 * converter.
 */
#include "world/properties/PropertyUInt.h"

#include <OgreStringConverter.h>

PropertyUInt::PropertyUInt(const std::string& name, std::uint32_t value, Validator& validator)
    : Property(name, validator), value(value)
{
}

std::string PropertyUInt::toString() const
{
    return Ogre::StringConverter::toString(value);
}

void PropertyUInt::fromString(const std::string& text)
{
    // Text that does not parse gives Ogre's default of 0.
    value = Ogre::StringConverter::parseUnsignedInt(text);
}
