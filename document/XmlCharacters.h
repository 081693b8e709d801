#pragma once

#include <string>
#include <vector>

// The characters of world documents. A world document is XML 1.0 in UTF-8;
// the XML library reads and writes it byte by byte, so these functions keep
// what it is handed and what it writes within what XML 1.0 allows.

/// Whether c is a character XML 1.0 documents may hold: tab, line feed,
/// carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD and U+10000 to
/// U+10FFFF.
bool isXmlCharacter(char32_t c);

/// text as well-formed UTF-8 holding only XML 1.0 characters: a byte that is
/// not part of a well-formed UTF-8 sequence is taken as the Latin-1
/// character of that value, and every character XML 1.0 cannot hold becomes
/// U+FFFD, the replacement character. Text that needs neither comes back
/// unchanged.
std::string xmlSafeText(const std::string& text);

/// A document's text made ready for the XML library, so that it reads every
/// value as XML 1.0 does in UTF-8: the bytes outside comments pass through
/// xmlSafeText, and every character reference (&#...;) to a character
/// outside ASCII is replaced by the character itself in UTF-8 (the library
/// would keep only its lowest byte), or by U+FFFD when XML 1.0 cannot hold
/// it (a surrogate, a control character). Every line where something
/// changed adds one sentence to warnings, up to a limit and then one that
/// counts the others. Needs a text that passed checkXmlShape (every '&'
/// outside comments starts a well-formed reference).
std::string readableDocumentText(const std::string& text, std::vector<std::string>& warnings);
