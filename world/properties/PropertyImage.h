#pragma once

#include "world/properties/Property.h"

/// The path of an image file, or the name of an image in the engine's
/// resource groups. In a document, a path inside the document's folder is
/// written relative to it, as "./" followed by the rest of the path.
class PropertyImage : public Property
{
public:
    PropertyImage(const std::string& name, const std::string& value, Validator& validator);

    std::string toString() const override;
    void fromString(const std::string& text) override;
    /// A value starting with "./" is read as relative to the document's folder.
    bool fromXML(const TiXmlHandle& element, const std::string& documentPath) override;
    /// Turns the stored path's backslashes into slashes, then writes it
    /// relative to the document's folder when it lies inside it.
    TiXmlElement* toXML(const std::string& documentPath) override;

    const std::string& getValue() const { return value; }
    void setValue(const std::string& newValue) { value = newValue; }

private:
    std::string value;
};
