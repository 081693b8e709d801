#include "world/properties/ImageSize.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
Ogre::DataStream& streamOf(void* user)
{
    return *static_cast<Ogre::DataStream*>(user);
}

int readStream(void* user, char* data, int size)
{
    return int(streamOf(user).read(data, size_t(std::max(size, 0))));
}

/// Moves by n bytes, back when n is negative, never past either end: a
/// damaged header may ask for any move.
void skipStream(void* user, int n)
{
    Ogre::DataStream& stream = streamOf(user);
    const long target = long(stream.tell()) + n;
    stream.seek(size_t(std::clamp(target, 0L, long(stream.size()))));
}

int streamEnds(void* user)
{
    return streamOf(user).eof() ? 1 : 0;
}

const stbi_io_callbacks streamCallbacks = {readStream, skipStream, streamEnds};
} // namespace

bool readImageSize(Ogre::DataStream& stream, unsigned& width, unsigned& height, std::string& reason)
{
    int w = 0, h = 0, components = 0;
    if (!stbi_info_from_callbacks(&streamCallbacks, &stream, &w, &h, &components))
    {
        const char* why = stbi_failure_reason();
        reason = why ? why : "unknown";
        return false;
    }
    // A BMP file stored top down gives a negative height, which the library
    // hands on as it stands (its decoder takes the magnitude); a Netpbm
    // header cut short can give a side of 0.
    const auto side = [](int given) { return unsigned(std::abs(std::int64_t(given))); };
    if (side(w) == 0 || side(h) == 0)
    {
        reason = "a side of 0 pixels";
        return false;
    }
    width = side(w);
    height = side(h);
    return true;
}

bool storesSixteenBits(Ogre::DataStream& stream)
{
    return stbi_is_16_bit_from_callbacks(&streamCallbacks, &stream) != 0;
}
