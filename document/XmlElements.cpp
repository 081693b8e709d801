#include "document/XmlElements.h"

#include <tinyxml.h>

TiXmlElement* appendElement(TiXmlNode* parent, const char* name)
{
    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
}

TiXmlElement* appendTextElement(TiXmlNode* parent, const char* name, const std::string& text)
{
    TiXmlElement* element = appendElement(parent, name);
    element->LinkEndChild(new TiXmlText(text));
    return element;
}
