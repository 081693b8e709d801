#include "world/properties/ImageSize.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
using Byte = unsigned char;

bool readBytes(Ogre::DataStream& stream, Byte* bytes, size_t count)
{
    return stream.read(bytes, count) == count;
}

std::uint32_t bigEndian(const Byte* b, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | b[i];
    return value;
}

std::uint32_t littleEndian(const Byte* b, int count)
{
    std::uint32_t value = 0;
    for (int i = count; i-- > 0;)
        value = value << 8 | b[i];
    return value;
}

bool pngSize(const Byte* header, unsigned& width, unsigned& height)
{
    // The signature, then the first chunk, the image header: its length,
    // its type, the width and the height.
    static const Byte signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, signature, sizeof signature) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    width = bigEndian(header + 16, 4);
    height = bigEndian(header + 20, 4);
    return true;
}

/// Whether marker starts a frame, whose header gives the image's size.
bool isStartOfFrame(Byte marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// Walks the segments of a JPEG file, after its first two bytes, up to the
/// first frame header.
bool jpegSize(Ogre::DataStream& stream, unsigned& width, unsigned& height)
{
    for (;;)
    {
        Byte marker[2];
        if (!readBytes(stream, marker, 2) || marker[0] != 0xFF)
            return false;
        while (marker[1] == 0xFF)
            if (!readBytes(stream, marker + 1, 1))
                return false;
        // Markers without a segment: restarts and TEM.
        if ((marker[1] >= 0xD0 && marker[1] <= 0xD7) || marker[1] == 0x01)
            continue;
        Byte length[2];
        if (!readBytes(stream, length, 2) || bigEndian(length, 2) < 2)
            return false;
        if (!isStartOfFrame(marker[1]))
        {
            stream.skip(long(bigEndian(length, 2)) - 2);
            continue;
        }
        // Sample precision, height, width.
        Byte frame[5];
        if (!readBytes(stream, frame, sizeof frame))
            return false;
        height = bigEndian(frame + 1, 2);
        width = bigEndian(frame + 3, 2);
        return true;
    }
}
/// Reads the next number of a Netpbm header from the header's bytes, past
/// white space and comments; false at the end of the bytes or without
/// digits.
bool pnmNumber(const Byte* header, size_t size, size_t& at, unsigned& number)
{
    while (at < size && (std::isspace(header[at]) || header[at] == '#'))
    {
        if (header[at] == '#')
            while (at < size && header[at] != '\n')
                ++at;
        else
            ++at;
    }
    const size_t start = at;
    std::uint64_t value = 0;
    while (at < size && std::isdigit(header[at]) && value <= 0xFFFFFFFFu)
        value = value * 10 + unsigned(header[at++] - '0');
    number = unsigned(value);
    return at > start && at < size && value <= 0xFFFFFFFFu;
}

/// A Netpbm grey or colour image (P2, P3, P5, P6): its header is text.
bool pnmSize(Ogre::DataStream& stream, const Byte* first, size_t read, unsigned& width, unsigned& height)
{
    if (read < 2 || first[0] != 'P' || (first[1] != '2' && first[1] != '3' && first[1] != '5' && first[1] != '6'))
        return false;
    Byte header[512];
    std::memcpy(header, first, read);
    const size_t size = read + stream.read(header + read, sizeof header - read);
    size_t at = 2;
    unsigned w = 0, h = 0;
    if (!pnmNumber(header, size, at, w) || !pnmNumber(header, size, at, h))
        return false;
    width = w;
    height = h;
    return true;
}
} // namespace

bool readImageSize(Ogre::DataStream& stream, unsigned& width, unsigned& height)
{
    Byte header[26] = {};
    const size_t read = stream.read(header, sizeof header);
    if (read >= 24 && pngSize(header, width, height))
        return true;
    if (read >= 10 && (std::memcmp(header, "GIF87a", 6) == 0 || std::memcmp(header, "GIF89a", 6) == 0))
    {
        width = littleEndian(header + 6, 2);
        height = littleEndian(header + 8, 2);
        return true;
    }
    if (read >= 26 && header[0] == 'B' && header[1] == 'M')
    {
        // Rows stored top down give a negative height.
        width = unsigned(std::abs(std::int64_t(std::int32_t(littleEndian(header + 18, 4)))));
        height = unsigned(std::abs(std::int64_t(std::int32_t(littleEndian(header + 22, 4)))));
        return true;
    }
    if (read >= 2 && header[0] == 0xFF && header[1] == 0xD8)
    {
        stream.skip(2 - long(read));
        return jpegSize(stream, width, height);
    }
    return pnmSize(stream, header, read, width, height);
}
