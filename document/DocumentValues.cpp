/*
 * Reads attributes of world-document elements. It turns the NumberRead results of the number
 * readers into a bool for a number found and a DocumentError for a number out of range, and it
 * names elements by line for messages.
 */
#include "document/DocumentValues.h"

#include "document/DocumentNumbers.h"

#include <tinyxml.h>

namespace
{
/// Reads the attribute with read; a number out of range is a DocumentError.
template <typename Value>
bool readNumber(const TiXmlElement& element, const char* attribute, Value& value,
                NumberRead (*read)(const char*, Value&), const char* kind)
{
    const char* text = element.Attribute(attribute);
    if (!text)
        return false;
    // value changes only through read, so callers can preset a default that survives an absent
    // attribute.
    const NumberRead result = read(text, value);
    if (result == NumberRead::OutOfRange)
        throw DocumentError("The value '" + std::string(text) + "' of the attribute '" + attribute + "' of "
                            + describe(element) + " is not " + kind + ".");
    return result == NumberRead::Number;
}
} // namespace

bool readRealAttribute(const TiXmlElement& element, const char* attribute, double& value)
{
    return readNumber(element, attribute, value, readDocumentReal, "a finite number");
}

bool readIntegerAttribute(const TiXmlElement& element, const char* attribute, int& value)
{
    return readNumber(element, attribute, value, readDocumentInteger, "an integer of a usable size");
}

std::string textAttribute(const TiXmlElement& element, const char* attribute)
{
    const char* text = element.Attribute(attribute);
    // Attribute returns null for an absent attribute, and building a std::string from null is
    // undefined, hence the test.
    return text ? text : "";
}

const TiXmlElement* firstListed(const TiXmlElement& element)
{
    const TiXmlNode* first = element.FirstChild();
    return first ? first->ToElement() : nullptr;
}

std::string describe(const TiXmlElement& element)
{
    return "the element '" + element.ValueStr() + "' on line " + std::to_string(element.Row());
}
