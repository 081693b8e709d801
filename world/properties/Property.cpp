/*
 * Stores a property as an element named after it, whose "value" attribute holds the text form;
 * reading and writing go through the subclass's toString and fromString, and both ignore the
 * document path here.
 */
#include "world/properties/Property.h"

#include "world/properties/Validator.h"

#include <tinyxml.h>

Property::Property(const std::string& name, Validator& validator)
    : name(name), validator(&validator)
{
}

bool Property::fromXML(const TiXmlHandle& element, const std::string&)
{
    std::string value;
    // A missing attribute leaves the value as it is, and the text read is handed to fromString
    // without validation.
    if (readValue(element, value))
        fromString(value);
    return true;
}

TiXmlElement* Property::toXML(const std::string&)
{
    return valueElement(toString());
}

bool Property::validate(const std::string& text)
{
    return validator->validate(text);
}

TiXmlElement* Property::valueElement(const std::string& value) const
{
    auto* element = new TiXmlElement(name);
    element->SetAttribute("value", value);
    return element;
}

bool Property::readValue(const TiXmlHandle& element, std::string& value)
{
    const TiXmlElement* e = element.ToElement();
    const std::string* attribute = e ? e->Attribute(std::string("value")) : nullptr;
    if (!attribute)
        return false;
    value = *attribute;
    return true;
}
