/*
 * Stores a text property: toString and fromString copy the text unchanged, so any string
 * round-trips exactly.
 */
#include "world/properties/PropertyString.h"

PropertyString::PropertyString(const std::string& name, const std::string& value, Validator& validator)
    : Property(name, validator), value(value)
{
}

std::string PropertyString::toString() const
{
    return value;
}

void PropertyString::fromString(const std::string& text)
{
    value = text;
}
