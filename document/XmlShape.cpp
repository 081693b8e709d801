/*
 * Checks in one forward pass, without building a tree, that a text has the plain XML shape world
 * documents use and stays within the given limits. Scanner keeps one position and a stack of open
 * element names. run starts with the declaration, then alternates between content, while an
 * element is open, and topLevel, once none is. Every step either moves past what it checked or
 * throws ShapeError. checkXmlShape catches that error and turns its byte offset into a line number
 * for the user's message.
 */
#include "document/XmlShape.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
/// A text that fails the check: where, and what is wrong.
struct ShapeError
{
    std::size_t offset;
    std::string what;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isNameStart(char c)
{
    return isLetter(c) || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || isDigit(c) || c == '-' || c == '.' || c == ':';
}

/// Walks the text once; every method either moves past what it checked or
/// throws ShapeError.
class Scanner
{
public:
    Scanner(const std::string& text, const XmlShapeLimits& limits) : text(text), limits(limits) {}

    void run()
    {
        // A zero byte is refused first, so that peek's '\0' can only mean the end of the text and
        // never a byte inside it.
        const std::size_t zero = text.find('\0');
        if (zero != std::string::npos)
            fail(zero, "it holds a zero byte: it is binary data, not XML");
        skipSpace();
        if (at("<?xml"))
            declaration();
        bool rootSeen = false;
        // While open holds a name, content reads one piece of that element; once open is empty,
        // topLevel decides whether a root element follows or the text is done.
        for (;;)
        {
            if (!open.empty())
                content();
            else if (topLevel(rootSeen))
            {
                startTag();
                rootSeen = true;
            }
            else
                break;
        }
        // An empty text, or one holding only white space, a declaration and comments, ends here.
        if (!rootSeen)
            fail(pos, "it holds no element");
    }

private:
    /// White space and comments outside the root element; false at the end
    /// of the text.
    bool topLevel(bool rootSeen)
    {
        for (;;)
        {
            skipSpace();
            if (pos == text.size())
                return false;
            if (!at("<!--"))
                break;
            comment();
        }
        // Anything other than white space and comments after the root closes is refused, including
        // a second root element.
        if (rootSeen)
            fail(pos, "it holds more after its root element");
        if (text[pos] != '<')
            fail(pos, "it holds text outside any element");
        return true;
    }

    /// One piece of the open element's content.
    void content()
    {
        if (pos == text.size())
            fail(pos, "it ends inside the element '" + open.back() + "'");
        // Checking "</" and "<!--" first leaves startTag every other '<'; it refuses '!' and '?',
        // so CDATA, document type declarations and processing instructions fail there.
        if (text[pos] != '<')
            characters();
        else if (at("</"))
            endTag();
        else if (at("<!--"))
            comment();
        else
            startTag();
    }

    void declaration()
    {
        const std::size_t start = pos;
        pos += std::strlen("<?xml");
        countNode();
        for (;;)
        {
            const bool spaced = skipSpace();
            if (at("?>"))
            {
                pos += 2;
                return;
            }
            // An attribute needs white space before it: in "<?xmlversion=...", name is never read,
            // the empty name is not known, and the declaration fails.
            const std::string attribute = spaced ? name() : std::string();
            const bool known = attribute == "version" || attribute == "encoding" || attribute == "standalone";
            if (!known || !at("=") || !plainQuotedValue())
                fail(start, "its XML declaration is not of the plain form <?xml version=\"1.0\" ?>");
        }
    }

    /// '=' and a quoted value of letters, digits, '.', '_' and '-'.
    bool plainQuotedValue()
    {
        // The caller has seen '='; unlike attribute, no white space is allowed on either side of
        // it.
        ++pos;
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        ++pos;
        // The characters of a name without ':', that is letters, digits, '_', '-' and '.'.
        while (isNameChar(peek()) && peek() != ':')
            ++pos;
        if (peek() != quote)
            return false;
        ++pos;
        return true;
    }

    void comment()
    {
        // The search starts after "<!--", so in "<!-->" the dashes of the opening cannot close the
        // comment.
        const std::size_t end = text.find("-->", pos + std::strlen("<!--"));
        if (end == std::string::npos)
            fail(pos, "it ends inside a comment");
        pos = end + std::strlen("-->");
        countNode();
    }

    void startTag()
    {
        // start keeps the offset of the '<' for every message about this tag.
        const std::size_t start = pos++;
        if (!isNameStart(peek()))
            fail(start, "it holds markup other than elements and comments");
        const std::string element = name();
        countNode();
        // open.size() + 1 is this element's depth. With maxDepth 2, the root (0 + 1) and its child
        // (1 + 1) pass, and a grandchild (3) fails, even one that closes itself.
        if (open.size() + 1 > limits.maxDepth)
            fail(start, "its elements nest more than " + std::to_string(limits.maxDepth) + " deep");
        std::vector<std::string> attributes;
        for (;;)
        {
            const bool spaced = skipSpace();
            if (pos == text.size())
                fail(start, "it ends inside the start tag of the element '" + element + "'");
            if (at("/>"))
            {
                pos += 2;
                return;
            }
            if (at(">"))
            {
                ++pos;
                open.push_back(element);
                return;
            }
            // Refuses an attribute that follows the previous one without white space, as in <a
            // b="1"c="2">.
            if (!spaced || !isNameStart(peek()))
                fail(start, "the start tag of the element '" + element + "' is malformed");
            // Checked before adding: with maxElementAttributes 3, the fourth attribute finds size
            // 3 and fails.
            if (attributes.size() == limits.maxElementAttributes)
                fail(start, "the element '" + element + "' has more than "
                                + std::to_string(limits.maxElementAttributes) + " attributes");
            // attributeCount runs over the whole text, not per element.
            if (++attributeCount > limits.maxAttributes)
                fail(start, "it holds more than " + std::to_string(limits.maxAttributes) + " attributes");
            attributes.push_back(attribute(element));
            // Each new name is compared with all earlier ones on the element; maxElementAttributes
            // bounds this work.
            if (std::count(attributes.begin(), attributes.end(), attributes.back()) > 1)
                fail(start, "the element '" + element + "' has the attribute '" + attributes.back() + "' twice");
        }
    }

    /// One attribute; returns its name.
    std::string attribute(const std::string& element)
    {
        const std::size_t start = pos;
        const std::string attribute = name();
        skipSpace();
        if (!at("="))
            fail(start, "an attribute of the element '" + element + "' has no value");
        ++pos;
        skipSpace();
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            fail(start, "an attribute value of the element '" + element + "' is not in quotes");
        // At the end of the text, peek gives '\0', which never equals the quote, so the end check
        // inside the loop is reached.
        for (++pos; peek() != quote; )
        {
            if (pos == text.size())
                fail(start, "it ends inside an attribute value");
            if (text[pos] == '<')
                fail(pos, "an attribute value holds a '<'");
            if (text[pos] == '&')
                reference();
            else
                ++pos;
        }
        ++pos;
        return attribute;
    }

    void endTag()
    {
        const std::size_t start = pos;
        pos += 2;
        if (!isNameStart(peek()))
            fail(start, "an end tag is malformed");
        const std::string element = name();
        skipSpace();
        if (!at(">"))
            fail(start, "the end tag of the element '" + element + "' is malformed");
        ++pos;
        // endTag is only reached from content, so open holds at least one name here.
        if (element != open.back())
            fail(start, "the end tag '" + element + "' does not close the element '" + open.back() + "'");
        open.pop_back();
    }

    /// Text up to the next '<' or the end.
    void characters()
    {
        bool blank = true;
        while (pos < text.size() && text[pos] != '<')
        {
            // blank stays true only while every byte is white space; a '&' makes it false.
            blank = blank && isSpace(text[pos]);
            if (text[pos] == '&')
                reference();
            else
                ++pos;
        }
        if (!blank)
            countNode();
    }

    /// One entity or character reference, starting at its '&'.
    void reference()
    {
        // The five named entities are tried before character references.
        static const char* const entities[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
        for (const char* entity : entities)
        {
            if (at(entity))
            {
                pos += std::strlen(entity);
                return;
            }
        }
        // "&#x" is tried first because "&#" is its prefix.
        const bool hex = at("&#x");
        const bool decimal = !hex && at("&#");
        if (!hex && !decimal)
            fail(pos, "it holds a '&' that starts no known reference");
        const std::size_t start = pos;
        pos += hex ? 3 : 2;
        const std::size_t first = pos;
        bool zero = true;
        // At most 8 digits are read. A ninth digit leaves pos short of ';', so the reference
        // fails: "&#x00000041;" passes and "&#x000000041;" does not.
        while (pos - first < 8 && (hex ? isHexDigit(peek()) : isDigit(peek())))
        {
            zero = zero && text[pos] == '0';
            ++pos;
        }
        // Refused: no digits, digits that are all '0' (character 0), or no ';' right after the
        // digits.
        if (pos == first || zero || !at(";"))
            fail(start, "it holds a malformed character reference");
        ++pos;
    }

    std::string name()
    {
        const std::size_t start = pos;
        while (isNameChar(peek()))
            ++pos;
        return text.substr(start, pos - start);
    }

    /// Skips white space; whether there was any.
    bool skipSpace()
    {
        const std::size_t start = pos;
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
        return pos != start;
    }

    bool at(const char* s) const { return text.compare(pos, std::strlen(s), s) == 0; }
    /// The byte at the position; 0 at the end (the text holds no zero byte).
    char peek() const { return pos < text.size() ? text[pos] : '\0'; }

    void countNode()
    {
        // Counted: the declaration, each comment, each element, and each text run that is not
        // blank.
        if (++nodeCount > limits.maxNodes)
            fail(pos, "it holds more than " + std::to_string(limits.maxNodes) + " elements, comments and texts");
    }

    [[noreturn]] void fail(std::size_t offset, const std::string& what) const { throw ShapeError{offset, what}; }

    // Held by reference: the Scanner must not outlive the text and limits it was given, as the
    // temporary in checkXmlShape does not.
    const std::string& text;
    const XmlShapeLimits& limits;
    std::size_t pos = 0;
    std::size_t nodeCount = 0;
    std::size_t attributeCount = 0;
    /// Names of the open elements, outermost first.
    std::vector<std::string> open;
};
} // namespace

std::string checkXmlShape(const std::string& text, const XmlShapeLimits& limits)
{
    try
    {
        Scanner(text, limits).run();
        // An empty string means the text passed.
        return "";
    }
    catch (const ShapeError& error)
    {
        const std::size_t offset = std::min(error.offset, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n');
        return "The file is not a world document: " + error.what + " (line " + std::to_string(line) + ").";
    }
}
