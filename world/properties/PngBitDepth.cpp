#include "world/properties/PngBitDepth.h"

#include <cstring>

unsigned pngBitDepth(Ogre::DataStream& stream)
{
    // The signature, then the first chunk, which is the image header: its
    // length, its type, the width, the height and then the bit depth.
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const size_t typeAt = 12, bitDepthAt = 24;
    unsigned char header[bitDepthAt + 1];
    if (stream.read(header, sizeof header) != sizeof header || std::memcmp(header, signature, sizeof signature) != 0
        || std::memcmp(header + typeAt, "IHDR", 4) != 0)
        return 0;
    return header[bitDepthAt];
}
