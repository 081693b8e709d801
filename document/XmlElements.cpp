/*
 * Builds the XML library's tree: each new element or text node is linked as the last child of its
 * parent, and that parent then owns it.
 */
#include "document/XmlElements.h"

#include <tinyxml.h>

TiXmlElement* appendChildElement(TiXmlNode* parent, const char* name)
{
    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
}

TiXmlElement* appendTextElement(TiXmlNode* parent, const char* name, const std::string& text)
{
    TiXmlElement* element = appendChildElement(parent, name);
    element->LinkEndChild(new TiXmlText(text));
    return element;
}
