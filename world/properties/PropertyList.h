#pragma once

#include "world/properties/Property.h"

#include <list>
#include <map>

/// A property that holds named child properties, which may be lists in turn.
/// The list owns its children.
class PropertyList : public Property
{
public:
    using Properties = std::list<Property*>;
    using PropertyMap = std::map<std::string, Property*>;

    /// A list always checks with the null validator.
    explicit PropertyList(const std::string& name);
    /// Deletes every child.
    ~PropertyList() override;

    /// Takes ownership of `property` and appends it; the name now finds it.
    void addProperty(Property* property);

    /// The children in the order they were added.
    const Properties& getProperties() const { return properties; }
    /// The children by name.
    const PropertyMap& getPropertyMap() const { return propertyMap; }

    /// Looks among this list's own children only.
    bool findProperty(const std::string& name, Property*& property) const;
    /// Looks among this list's own children, then inside every child list in
    /// order, depth first; the first hit wins. `property` is untouched when
    /// nothing is found.
    bool findPropertyRecursive(const std::string& name, Property*& property) const;
    /// The direct child of that name, or null.
    Property* getProperty(const std::string& name) const;

    /// The empty text: a list has no value of its own.
    std::string toString() const override;
    /// Does nothing.
    void fromString(const std::string& text) override;
    /// Hands every child element to the child of the same name; elements
    /// that name no child are skipped. Always true.
    bool fromXML(const TiXmlHandle& element, const std::string& documentPath) override;
    /// An element named after the list with one child element per child.
    TiXmlElement* toXML(const std::string& documentPath) override;

private:
    PropertyMap propertyMap;
    Properties properties;
};
