/*
 * Owns child properties, kept in insertion order for writing and in a map by name for lookup. It
 * is itself a property with no text value, built with nullValidator. Reading matches each child
 * element to a child property by its element name. Writing emits one element that holds each
 * child's element in insertion order, and the children are deleted with the list.
 */
#include "world/properties/PropertyList.h"

#include "world/properties/Validators.h"

#include <tinyxml.h>

#include <typeinfo>

PropertyList::PropertyList(const std::string& name)
    : Property(name, nullValidator)
{
}

PropertyList::~PropertyList()
{
    for (Property* property : properties)
        delete property;
    properties.clear();
    propertyMap.clear();
}

void PropertyList::addProperty(Property* property)
{
    // A second property of the same name stays in the list, so it is written and deleted, but the
    // map then finds only the later one.
    propertyMap[property->getName()] = property;
    properties.push_back(property);
}

bool PropertyList::findProperty(const std::string& name, Property*& property) const
{
    Property* found = getProperty(name);
    if (found)
        property = found;
    return found != nullptr;
}

bool PropertyList::findPropertyRecursive(const std::string& name, Property*& property) const
{
    if (findProperty(name, property))
        return true;
    for (const Property* child : properties)
    {
        // Only children whose exact type is PropertyList are searched; a subclass of it is
        // skipped.
        if (typeid(*child) == typeid(PropertyList)
            && static_cast<const PropertyList*>(child)->findPropertyRecursive(name, property))
            return true;
    }
    return false;
}

Property* PropertyList::getProperty(const std::string& name) const
{
    const auto entry = propertyMap.find(name);
    return entry == propertyMap.end() ? nullptr : entry->second;
}

std::string PropertyList::toString() const
{
    return "";
}

void PropertyList::fromString(const std::string&)
{
}

bool PropertyList::fromXML(const TiXmlHandle& element, const std::string& documentPath)
{
    // Reading starts only when the first child node is an element.
    TiXmlNode* first = element.FirstChild().ToNode();
    for (TiXmlElement* child = first ? first->ToElement() : nullptr; child; child = child->NextSiblingElement())
    {
        // Elements that name no property are ignored.
        if (Property* property = getProperty(child->ValueStr()))
            property->fromXML(TiXmlHandle(child), documentPath);
    }
    return true;
}

TiXmlElement* PropertyList::toXML(const std::string& documentPath)
{
    auto* element = new TiXmlElement(getName());
    for (Property* property : properties)
        element->LinkEndChild(property->toXML(documentPath));
    return element;
}
