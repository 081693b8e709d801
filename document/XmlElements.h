#pragma once

#include <string>

class TiXmlElement;
class TiXmlNode;

/// A new element named name, linked as the last child of parent, which owns it.
TiXmlElement* appendChildElement(TiXmlNode* parent, const char* name);

/// A new element named name holding text, linked as the last child of
/// parent, which owns it.
TiXmlElement* appendTextElement(TiXmlNode* parent, const char* name, const std::string& text);

