// libFuzzer target of the image decoders (decodeImage, readImageHeader).
// Whatever the bytes, both must end, without a fault, within the fuzzer's
// time and memory, refusing what they cannot read with an Ogre::Exception
// that says why; and an image that decodes has the size its header gives,
// within the largest side asked for.

#include "world/images/ImageDecoding.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
/// The largest side decoded here: large enough for every reader's paths,
/// small enough that a header claiming it is cheap.
constexpr unsigned maxSide = 1024;

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

/// The engine with its own codecs (DDS, KTX, ASTC), without a render
/// system, logging nowhere.
void startEngine()
{
    static const auto engine = [] {
        auto logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("image-fuzz.log", true, false, true);
        auto root = std::make_unique<Ogre::Root>("", "", "");
        return std::make_pair(std::move(logs), std::move(root));
    }();
}

/// The header's size, or false when it is refused.
bool readHeader(std::string& bytes, ImageHeader& header)
{
    Ogre::MemoryDataStream stream(&bytes[0], bytes.size(), false, true);
    try
    {
        header = readImageHeader(stream);
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        if (e.getDescription().empty())
            fault("a header was refused without a reason");
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    startEngine();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ImageHeader header;
    const bool headerRead = readHeader(bytes, header);

    Ogre::MemoryDataStream stream(&bytes[0], bytes.size(), false, true);
    Ogre::Image image;
    try
    {
        decodeImage(stream, maxSide, image);
    }
    catch (const Ogre::Exception& e)
    {
        if (e.getDescription().empty())
            fault("an image was refused without a reason");
        return 0;
    }
    if (!headerRead)
        fault("an image whose header is refused was decoded");
    if (image.getWidth() != header.width || image.getHeight() != header.height)
        fault("a decoded image differs in size from its header");
    if (header.width > maxSide || header.height > maxSide)
        fault("an image larger than the largest side asked for was decoded");
    return 0;
}
