/*
 * Converts image paths between the full form held in memory and a "./" form in the document, using
 * the folder of documentPath up to its last slash. Reading joins that folder to a "./" path.
 * Writing strips the folder from a path under it.
 */
#include "world/properties/PropertyImage.h"

#include <algorithm>

namespace
{

/// The document path up to and including its last slash; empty without one.
std::string documentFolder(const std::string& documentPath)
{
    const auto slash = documentPath.rfind('/');
    return slash == std::string::npos ? std::string() : documentPath.substr(0, slash + 1);
}

const std::string relativePrefix = "./";

}

PropertyImage::PropertyImage(const std::string& name, const std::string& value, Validator& validator)
    : Property(name, validator), value(value)
{
}

std::string PropertyImage::toString() const
{
    return value;
}

void PropertyImage::fromString(const std::string& text)
{
    value = text;
}

bool PropertyImage::fromXML(const TiXmlHandle& element, const std::string& documentPath)
{
    std::string text;
    if (!readValue(element, text))
        return true;
    // For example, "./rock.png" read for "maps/a.xml" becomes "maps/rock.png"; a document path
    // without a slash gives just "rock.png".
    if (text.compare(0, relativePrefix.size(), relativePrefix) == 0)
        text = documentFolder(documentPath) + text.substr(relativePrefix.size());
    fromString(text);
    return true;
}

TiXmlElement* PropertyImage::toXML(const std::string& documentPath)
{
    std::replace(value.begin(), value.end(), '\\', '/');
    const std::string folder = documentFolder(documentPath);
    // The value must be longer than the folder, so the folder itself is never written as a bare
    // "./".
    const bool inFolder = value.size() > folder.size() && value.compare(0, folder.size(), folder) == 0;
    return valueElement(inFolder ? relativePrefix + value.substr(folder.size()) : value);
}
