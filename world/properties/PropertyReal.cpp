/*
 * Stores a float property and converts it to and from text with Ogre's string converter.
 */
#include "world/properties/PropertyReal.h"

#include <OgreStringConverter.h>

PropertyReal::PropertyReal(const std::string& name, float value, Validator& validator)
    : Property(name, validator), value(value)
{
}

std::string PropertyReal::toString() const
{
    return Ogre::StringConverter::toString(value, 6, 0, ' ');
}

void PropertyReal::fromString(const std::string& text)
{
    // Text that does not parse gives Ogre's default of 0.
    value = Ogre::StringConverter::parseReal(text);
}
