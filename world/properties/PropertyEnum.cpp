/*
 * Holds the selection as an index into the options. The constructor and setValue refuse any index
 * outside them, and fromString stores only indices it found, so toString indexes without a check.
 */
#include "world/properties/PropertyEnum.h"

#include <OgreException.h>

#include <algorithm>

PropertyEnum::PropertyEnum(const std::string& name, const std::vector<std::string>& options, std::int32_t value,
    Validator& validator)
    : Property(name, validator), value(value), options(options)
{
    checkIndex(value);
}

std::string PropertyEnum::toString() const
{
    return options[value];
}

void PropertyEnum::fromString(const std::string& text)
{
    const auto option = std::find(options.begin(), options.end(), text);
    if (option != options.end())
        value = static_cast<std::int32_t>(option - options.begin());
}

void PropertyEnum::setValue(std::int32_t newValue)
{
    checkIndex(newValue);
    value = newValue;
}

void PropertyEnum::checkIndex(std::int32_t index) const
{
    // Testing below 0 first keeps the cast to size_t from turning a negative index into a huge
    // one.
    if (index < 0 || static_cast<std::size_t>(index) >= options.size())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Option index out of range", "PropertyEnum::checkIndex");
}
