#include "world/images/StbDecoding.h"

#include "world/images/ChannelFormat.h"
#include "world/images/ImageFault.h"

#include <OgreException.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace
{
const char* const stbSource = "decodeStb";

/// What stb_image holds allocated during one read. A read that ends with a
/// fault leaves stb's code by an exception, past the frees it would have
/// made: all it still holds is freed when the read ends.
class StbAllocations
{
public:
    StbAllocations()
        : outer(current)
    {
        current = this;
    }

    ~StbAllocations()
    {
        current = outer;
        for (void* block : blocks)
            std::free(block);
    }

    StbAllocations(const StbAllocations&) = delete;
    StbAllocations& operator=(const StbAllocations&) = delete;

    static void* allocate(size_t size) { return current->kept(std::malloc(size)); }

    static void* reallocate(void* block, size_t size)
    {
        void* moved = std::realloc(block, size);
        if (moved != nullptr)
        {
            current->blocks.erase(block);
            current->kept(moved);
        }
        return moved;
    }

    static void release(void* block)
    {
        current->blocks.erase(block);
        std::free(block);
    }

private:
    void* kept(void* block)
    {
        if (block == nullptr)
            return nullptr;
        try
        {
            blocks.insert(block);
        }
        catch (...)
        {
            std::free(block);
            throw;
        }
        return block;
    }

    static thread_local StbAllocations* current;

    StbAllocations* outer;
    std::unordered_set<void*> blocks;
};

thread_local StbAllocations* StbAllocations::current = nullptr;

/// stb_image checks some of what it assumes of a file with assertions: one
/// that fails is a fault of the file.
[[noreturn]] void assertionFailed(const char* condition)
{
    imageFault(std::string("The image file is damaged: stb_image found that '") + condition + "' does not hold.",
               stbSource);
}
} // namespace

#define STBI_MALLOC(size) StbAllocations::allocate(size)
#define STBI_REALLOC(block, size) StbAllocations::reallocate(block, size)
#define STBI_FREE(block) StbAllocations::release(block)
#define STBI_ASSERT(condition) ((condition) ? void(0) : assertionFailed(#condition))
// PNG and JPEG files have readers of their own.
#define STBI_NO_PNG
#define STBI_NO_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// Static, the library's functions this source does not call are unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace
{
/// One read of an image file with stb_image, through a context of our own
/// over the stream: stb fills its buffer from the stream when it needs
/// another byte, and reads runs of pixels straight into its image.
class StbRead
{
public:
    explicit StbRead(Ogre::DataStream& stream)
        : stream(stream)
    {
        stbi_io_callbacks callbacks = {readBytes, skipBytes, atEnd};
        stbi__start_callbacks(&context, &callbacks, this);
    }

    StbRead(const StbRead&) = delete;
    StbRead& operator=(const StbRead&) = delete;

    stbi__context context{};

private:
    /// A read of the buffer that finds the file at its end, or a run that
    /// finds fewer bytes than it needs, means that the image goes on past
    /// the end of the file.
    static int readBytes(void* user, char* data, int size)
    {
        auto& read = *static_cast<StbRead*>(user);
        const size_t wanted = size_t(std::max(size, 0));
        const size_t count = read.stream.read(data, wanted);
        const bool buffer = data == reinterpret_cast<char*>(read.context.buffer_start);
        if (buffer ? count == 0 : count < wanted)
            imageFault("The file ends before the image does.", stbSource);
        return int(count);
    }

    /// Moves by n bytes, back when n is negative, never past either end: a
    /// damaged header may ask for any move.
    static void skipBytes(void* user, int n)
    {
        Ogre::DataStream& stream = static_cast<StbRead*>(user)->stream;
        const long target = long(stream.tell()) + n;
        stream.seek(size_t(std::clamp(target, 0L, long(stream.size()))));
    }

    static int atEnd(void* user) { return static_cast<StbRead*>(user)->stream.eof() ? 1 : 0; }

    Ogre::DataStream& stream;
};

/// Fills an RGB image from the RGBA pixels of its size.
void dropAlpha(const stbi_uc* rgba, Ogre::Image& rgb)
{
    Ogre::uchar* to = rgb.getData();
    for (size_t pixel = 0; pixel < size_t(rgb.getWidth()) * rgb.getHeight(); ++pixel, rgba += 4, to += 3)
        std::memcpy(to, rgba, 3);
}

/// The numbers of a binary PGM or PPM header, which stb_image reads into an
/// int without looking whether they fit: one that does not is refused
/// before stb reads it. Each number follows white space and comments (from
/// '#' to the end of the line), as stb reads them; the stream is left where
/// it was.
class NetpbmNumbers
{
public:
    static void check(Ogre::DataStream& stream)
    {
        const size_t start = stream.tell();
        NetpbmNumbers header(stream);
        const int letter = header.next();
        const int kind = header.next();
        if (letter == 'P' && (kind == '5' || kind == '6'))
        {
            header.next();
            for (int number = 0; number < 3; ++number)
            {
                header.skipSpace();
                header.readNumber();
            }
        }
        stream.seek(start);
    }

private:
    explicit NetpbmNumbers(Ogre::DataStream& stream)
        : stream(stream)
    {
    }

    /// The next byte, or none at the end of the file.
    int next()
    {
        char byte = 0;
        last = stream.read(&byte, 1) == 1 ? std::uint8_t(byte) : none;
        return last;
    }

    void skipSpace()
    {
        while (last != none && (std::isspace(last) || last == '#'))
        {
            if (last == '#')
                while (last != none && last != '\n' && last != '\r')
                    next();
            else
                next();
        }
    }

    void readNumber()
    {
        long long value = 0;
        for (; last != none && std::isdigit(last); next())
            if ((value = value * 10 + (last - '0')) > std::numeric_limits<int>::max())
                imageFault("The PGM or PPM file's header gives a number too large to read.", stbSource);
    }

    static constexpr int none = -1;

    Ogre::DataStream& stream;
    int last = none;
};

/// A side as the header gives it. A BMP file stored top down gives a
/// negative height, which stb hands on as it stands (its decoder takes the
/// magnitude).
unsigned sideOf(int given)
{
    return unsigned(std::abs(static_cast<long long>(given)));
}
} // namespace

ImageHeader readStbHeader(Ogre::DataStream& stream)
{
    NetpbmNumbers::check(stream);
    const size_t start = stream.tell();
    StbAllocations allocations;
    int width = 0, height = 0, components = 0;
    {
        StbRead read(stream);
        if (!stbi__info_main(&read.context, &width, &height, &components))
            imageFault("It is not an image of a format the engine reads (PNG, JPEG, GIF, BMP, TGA, PSD, PIC, HDR, PGM, "
                       "PPM, DDS, KTX or ASTC), or its header is damaged.",
                       stbSource);
    }
    stream.seek(start);
    StbRead read(stream);
    return {sideOf(width), sideOf(height), stbi__is_16_main(&read.context) != 0};
}

void decodeStb(Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image)
{
    const size_t start = stream.tell();
    const ImageHeader header = readStbHeader(stream);
    checkImageSides(header, maxSide, stbSource);
    stream.seek(start);
    StbAllocations allocations;
    StbRead read(stream);
    // stb_image's PIC reader, on a damaged file, goes on to convert the image
    // it no longer has (a null pointer) to the components asked for, unless
    // they are the four it reads itself: so four are asked for, and the
    // alpha it makes up for an image without one is dropped below.
    const int asked = stbi__pic_test(&read.context) ? 4 : 0;
    int width = 0, height = 0, components = 0;
    const stbi_uc* pixels = stbi__load_and_postprocess_8bit(&read.context, &width, &height, &components, asked);
    if (pixels == nullptr)
        imageFault(std::string("The image file is damaged: ") + stbi_failure_reason() + ".", stbSource);
    if (sideOf(width) != header.width || sideOf(height) != header.height)
        imageFault("The image file is damaged: its header and its image differ in size.", stbSource);
    image.create(formatOfChannels(components), header.width, header.height);
    if (asked == 0 || components == asked)
        std::memcpy(image.getData(), pixels, image.getSize());
    else
        dropAlpha(pixels, image);
}
