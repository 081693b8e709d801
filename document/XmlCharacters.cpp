/*
 * Rewrites a document's bytes so that, outside comments, they are well-formed UTF-8 holding only
 * XML 1.0 characters. It also cleans single texts before they are written. readableDocumentText
 * runs a Reader that walks the text once. The Reader copies comments verbatim, decodes numeric
 * character references, and checks every other character with utf8Sequence and isXmlCharacter.
 * Each change is recorded against its line in a LineChanges. endLine turns a changed line into one
 * warning, up to maxLineWarnings, and run adds a count of the rest. xmlSafeText makes the same
 * replacements without warnings.
 */
#include "document/XmlCharacters.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Written as EF BF BD in place of every character XML 1.0 cannot hold.
const char32_t replacement = 0xFFFD;
/// Lines described one by one in the warnings; the others are counted.
const std::size_t maxLineWarnings = 20;

// Picks one to four bytes by range; e.g. U+00E9 takes the second branch and becomes C3 A9. Every
// caller passes a value no larger than 0x10FFFF.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += char(c);
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

/// Decodes the well-formed UTF-8 sequence at text[at]: its length, or 0
/// when there is none (an overlong form, a surrogate, a stray or missing
/// continuation byte).
std::size_t utf8Sequence(const std::string& text, std::size_t at, char32_t& c)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Lead bytes 0x80 to 0xC1 are continuation bytes or start only overlong two-byte forms, and
    // 0xF5 and above would exceed U+10FFFF, so both give length 0.
    const std::size_t length = lead < 0x80 ? 1
        : lead < 0xC2                        ? 0
        : lead < 0xE0                        ? 2
        : lead < 0xF0                        ? 3
        : lead < 0xF5                        ? 4
                                             : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (byte(at + i) & 0x3F);
    }
    // The smallest code point each length may carry; e.g. E0 80 80 decodes to 0, below 0x800, and
    // is refused as overlong.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

/// Changes made on one line of a document, for its warning.
struct LineChanges
{
    // Lines are numbered from 1; first keeps the description of the first change and count every
    // change.
    std::size_t line = 1;
    std::string first;
    std::size_t count = 0;
};

/// Walks a document once, copying it with its characters made readable.
class Reader
{
public:
    Reader(const std::string& text, std::vector<std::string>& warnings) : text(text), warnings(warnings) {}

    std::string run()
    {
        out.reserve(text.size());
        while (at < text.size())
        {
            // Comments are copied byte for byte, so nothing inside one is replaced or warned
            // about; only their newlines advance the line count.
            if (text.compare(at, 4, "<!--") == 0)
                comment();
            else if (text.compare(at, 2, "&#") == 0)
                reference();
            else
                character();
        }
        // Closes the last line, which need not end in a newline.
        endLine();
        if (changedLines > maxLineWarnings)
            warnings.push_back(std::to_string(changedLines - maxLineWarnings)
                               + " more lines of the document changed in the same way.");
        return out;
    }

private:
    void comment()
    {
        const std::size_t end = text.find("-->", at + 4);
        // An unterminated comment runs to the end of the text.
        const std::size_t stop = end == std::string::npos ? text.size() : end + 3;
        for (; at < stop; ++at)
            copy(text[at]);
    }

    void reference()
    {
        const std::size_t start = at;
        const bool hex = text.compare(at, 3, "&#x") == 0;
        const std::size_t semicolon = text.find(';', at);
        const std::string digits = text.substr(at + (hex ? 3 : 2), semicolon - at - (hex ? 3 : 2));
        // Digits that do not parse give 0, which isXmlCharacter refuses, so the reference reads as
        // U+FFFD.
        const char32_t c = char32_t(std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
        at = semicolon + 1;
        const std::string written = text.substr(start, at - start);
        if (!isXmlCharacter(c))
        {
            appendUtf8(out, replacement);
            change("the character reference " + written + " names no character XML 1.0 can hold; it reads as U+FFFD");
        }
        else if (c < 0x80)
            out += written;
        else
            appendUtf8(out, c);
    }

    void character()
    {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(text, at, c);
        if (length == 0)
        {
            // Only a byte of 0x80 or more can fail to be UTF-8.
            appendUtf8(out, static_cast<unsigned char>(text[at]));
            // E.g. the byte E9 is written as U+00E9 (C3 A9) and described as "the byte E9".
            change("the byte " + hexByte(text[at]) + " is not UTF-8; it reads as the Latin-1 character U+00"
                   + hexByte(text[at]));
            ++at;
            return;
        }
        if (!isXmlCharacter(c))
        {
            appendUtf8(out, replacement);
            change("a control character XML 1.0 cannot hold reads as U+FFFD");
        }
        else
            out.append(text, at, length);
        // Only LF ends a line; a lone CR does not advance the count.
        if (c == '\n')
            endLine();
        at += length;
    }

    void copy(char c)
    {
        out += c;
        if (c == '\n')
            endLine();
    }

    void change(const std::string& what)
    {
        // Only the first change on a line is described; later ones are just counted.
        if (lineChanges.count++ == 0)
            lineChanges.first = what;
    }

    /// Closes the current line: its warning, when something changed on it.
    void endLine()
    {
        // changedLines counts every changed line, including those past the limit, for the summary
        // in run: 25 changed lines give 20 warnings plus one saying 5 more.
        if (lineChanges.count > 0 && ++changedLines <= maxLineWarnings)
            warnings.push_back("Line " + std::to_string(lineChanges.line) + " of the document: " + lineChanges.first
                               + (lineChanges.count > 1 ? " (and " + std::to_string(lineChanges.count - 1)
                                                              + " more changes on that line)."
                                                        : "."));
        lineChanges = LineChanges{lineChanges.line + 1, "", 0};
    }

    // Two uppercase hex digits; 0xE9 gives "E9".
    static std::string hexByte(char c)
    {
        static const char digits[] = "0123456789ABCDEF";
        const unsigned char b = static_cast<unsigned char>(c);
        return {digits[b >> 4], digits[b & 0xF]};
    }

    const std::string& text;
    std::vector<std::string>& warnings;
    std::string out;
    std::size_t at = 0;
    LineChanges lineChanges;
    std::size_t changedLines = 0;
};
} // namespace

// Tab, LF, CR and every code point from U+0020 to U+10FFFF except the surrogates, U+FFFE and
// U+FFFF.
bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Works like the Reader but without warnings or reference handling: an invalid byte becomes its
// Latin-1 character and a control character becomes U+FFFD, so a raw 0x01 byte is written as EF BF
// BD.
std::string xmlSafeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
    {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(text, at, c);
        if (length == 0)
            c = static_cast<unsigned char>(text[at]);
        appendUtf8(out, isXmlCharacter(c) ? c : replacement);
        at += length == 0 ? 1 : length;
    }
    return out;
}

std::string readableDocumentText(const std::string& text, std::vector<std::string>& warnings)
{
    // A fresh Reader per call, so no line count carries over; warnings are appended to, not
    // cleared.
    return Reader(text, warnings).run();
}
