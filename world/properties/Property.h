#pragma once

#include <string>

class TiXmlElement;
class TiXmlHandle;
class Validator;

/// A named, typed value that shows itself as text, takes a new value from
/// text, checks candidate text through its validator and is stored as one
/// XML element named after it.
class Property
{
public:
    /// The validator is not owned and must outlive the property.
    Property(const std::string& name, Validator& validator);
    virtual ~Property() = default;

    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const std::string& getName() const { return name; }
    /// Never null; not owned.
    Validator* getValidator() const { return validator; }

    virtual std::string toString() const = 0;
    /// Stores the value read from the text, unchecked: validate first.
    virtual void fromString(const std::string& text) = 0;
    /// Reads the "value" attribute of the element; an element without one
    /// leaves the value as it is. Always true.
    virtual bool fromXML(const TiXmlHandle& element, const std::string& documentPath);
    /// A new element named after the property with the text form as its
    /// "value" attribute; the caller owns it.
    virtual TiXmlElement* toXML(const std::string& documentPath);
    /// Whether the validator accepts the text; the value does not change.
    virtual bool validate(const std::string& text);

protected:
    /// A new element named after the property holding `value`.
    TiXmlElement* valueElement(const std::string& value) const;
    /// The element's "value" attribute; false when it has none.
    static bool readValue(const TiXmlHandle& element, std::string& value);

private:
    std::string name;
    Validator* validator;
};
