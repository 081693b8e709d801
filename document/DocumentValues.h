#pragma once

#include <stdexcept>
#include <string>

class TiXmlElement;

// Reading the values of a world document's elements.

/// A world document that cannot be read, with the sentence that tells the
/// user why.
class DocumentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The real at the start of the attribute's text (as scanf "%lf" reads it):
/// false, with value untouched, when the attribute is absent or its text
/// starts with no number. Throws DocumentError, naming the element, the
/// attribute and the line, when the number is not finite in single precision.
bool readRealAttribute(const TiXmlElement& element, const char* attribute, double& value);

/// The integer at the start of the attribute's text (as scanf "%d" reads
/// it): false, with value untouched, when the attribute is absent or its
/// text starts with no integer. Throws DocumentError when the integer lies
/// outside int.
bool readIntegerAttribute(const TiXmlElement& element, const char* attribute, int& value);

/// The attribute's text as it stands; empty when the attribute is absent.
std::string textAttribute(const TiXmlElement& element, const char* attribute);

/// Where an element's list starts: its first child node when that is an
/// element, else null (a comment or text in first place hides the whole
/// list). The list goes on with NextSiblingElement.
const TiXmlElement* firstListed(const TiXmlElement& element);

/// "the element 'name' on line n", for messages.
std::string describe(const TiXmlElement& element);
