/*
 * Turns the flag into text and back through the engine's string converter, which decides both the
 * written and the accepted forms.
 */
#include "world/properties/PropertyBool.h"

#include <OgreStringConverter.h>

PropertyBool::PropertyBool(const std::string& name, bool value, Validator& validator)
    : Property(name, validator), value(value)
{
}

std::string PropertyBool::toString() const
{
    return Ogre::StringConverter::toString(value);
}

void PropertyBool::fromString(const std::string& text)
{
    value = Ogre::StringConverter::parseBool(text);
}
