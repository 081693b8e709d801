#pragma once

#include <cstddef>
#include <string>

/// How large a text the XML library may be handed: it recurses once per
/// level of nesting when it parses, prints and deletes a tree, and it looks
/// through an element's attributes one by one for every attribute it adds.
struct XmlShapeLimits
{
    /// Deepest nesting of elements; the root element is at depth 1.
    unsigned maxDepth;
    /// Most elements, comments and runs of text, together.
    std::size_t maxNodes;
    /// Most attributes in the whole text.
    std::size_t maxAttributes;
    /// Most attributes on one element.
    unsigned maxElementAttributes;
};

/// Checks, without building anything and in one pass, that text is XML of
/// the plain kind world documents are, within the limits, so that the XML
/// library, parsing it in its legacy (byte by byte) encoding, reads exactly
/// the elements seen here. Accepted: white space, an optional XML
/// declaration at the start, comments, then one root element. Elements
/// have ASCII names, attributes in single or double quotes, text, comments
/// and child elements; '&' only starts &lt; &gt; &amp; &quot; &apos; or a
/// character reference to a character other than 0. Refused: a zero byte,
/// CDATA sections, document type declarations, processing instructions,
/// unquoted attribute values, end tags that do not match, text outside the
/// root element, a text that ends early.
///
/// Returns an empty string when text passes; otherwise the sentence that
/// tells the user what is wrong, with the line where it was found.
std::string checkXmlShape(const std::string& text, const XmlShapeLimits& limits);
