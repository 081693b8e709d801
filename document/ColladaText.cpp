/*
 * Turns numbers and names into the text of an exported COLLADA file. Reals and unsigned integers
 * go through std::to_chars, which ignores the locale. Names and URI segments are rebuilt byte by
 * byte. The ASCII tests in the unnamed namespace compare character ranges directly, so their
 * answers never depend on the locale as the <cctype> tests can.
 */
#include "document/ColladaText.h"

#include <charconv>
#include <cmath>

namespace
{
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUnreserved(char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
} // namespace

void appendReal(std::string& text, float value)
{
    // 32 bytes hold any float in general form with six significant digits, such as the 12
    // characters of "-3.40282e+38", so to_chars cannot run out of room and ptr marks the end.
    char buffer[32];
    const std::to_chars_result written = std::to_chars(
        buffer, buffer + sizeof buffer, std::isfinite(value) ? value : 0.0f, std::chars_format::general, 6);
    text.append(buffer, written.ptr);
}

std::string realText(float value)
{
    std::string text;
    appendReal(text, value);
    return text;
}

std::string realsText(std::initializer_list<float> values)
{
    std::string text;
    for (float value : values)
    {
        if (!text.empty())
            text += ' ';
        appendReal(text, value);
    }
    return text;
}

void appendUnsigned(std::string& text, unsigned long value)
{
    // 24 bytes hold the 20 digits of the largest 64-bit unsigned long.
    char buffer[24];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, written.ptr);
}

std::string colladaName(const std::string& text)
{
    std::string name;
    for (char c : text)
        name += isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' ? c : '_';
    if (name.empty() || !(isAsciiLetter(name[0]) || name[0] == '_'))
        name.insert(0, 1, '_');
    return name;
}

std::string uriSegment(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string segment;
    for (char c : text)
    {
        if (isUnreserved(c))
        {
            segment += c;
            continue;
        }
        // The cast keeps bytes above 0x7F, such as those of UTF-8 text, in 0 to 255 for the
        // shifts. A space gives "%20".
        const unsigned char byte = static_cast<unsigned char>(c);
        segment += '%';
        segment += hex[byte >> 4];
        segment += hex[byte & 0x0F];
    }
    return segment;
}

bool isPlainFileName(const std::string& name)
{
    // Both separators are refused whatever the platform, so a name from any system cannot climb
    // out of the texture folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}
