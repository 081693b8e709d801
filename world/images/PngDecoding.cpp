#include "world/images/PngDecoding.h"

#include "world/images/ChannelFormat.h"
#include "world/images/ImageFault.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

namespace
{
const char* const pngSource = "decodePng";

/// One read of a PNG file with libpng. libpng reports an error by a jump
/// back into run(), which raises it: the steps run there hold nothing that
/// needs destroying.
class PngRead
{
public:
    explicit PngRead(Ogre::DataStream& stream)
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png != nullptr)
            info = png_create_info_struct(png);
        if (info == nullptr)
        {
            png_destroy_read_struct(&png, nullptr, nullptr);
            throw std::bad_alloc();
        }
        png_set_read_fn(png, &stream, readBytes);
    }

    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }

    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;

    /// Runs step, which calls libpng; an error libpng reports is raised.
    template <typename Step>
    void run(const Step& step)
    {
        if (setjmp(png_jmpbuf(png)) != 0)
            imageFault(std::string("The PNG file is damaged: ") + error + ".", pngSource);
        step();
    }

    /// Reads the file's header: it tells whatever size it holds, and the
    /// caller judges it.
    ImageHeader readInfo()
    {
        png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        run([&] { png_read_info(png, info); });
        return header();
    }

    ImageHeader header() const
    {
        return {png_get_image_width(png, info), png_get_image_height(png, info), png_get_bit_depth(png, info) == 16};
    }

    png_structp png = nullptr;
    png_infop info = nullptr;

private:
    static void onError(png_structp png, png_const_charp message)
    {
        auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
        std::snprintf(read->error, sizeof read->error, "%s", message);
        png_longjmp(png, 1);
    }

    /// libpng warns of what it can read all the same (an odd colour
    /// profile, say): the image is whole.
    static void onWarning(png_structp, png_const_charp) {}

    static void readBytes(png_structp png, png_bytep data, png_size_t length)
    {
        auto* stream = static_cast<Ogre::DataStream*>(png_get_io_ptr(png));
        if (stream->read(data, length) != length)
            png_error(png, "the file ends before the image does");
    }

    char error[256] = "";
};
} // namespace

ImageHeader readPngHeader(Ogre::DataStream& stream)
{
    PngRead read(stream);
    return read.readInfo();
}

void decodePng(Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image)
{
    PngRead read(stream);
    const ImageHeader header = read.readInfo();
    checkImageSides(header, maxSide, pngSource);

    read.run([&] {
        png_set_expand(read.png);
        png_set_strip_16(read.png);
        png_set_interlace_handling(read.png);
        png_read_update_info(read.png, read.info);
    });
    image.create(formatOfChannels(png_get_channels(read.png, read.info)), header.width, header.height);
    const size_t rowBytes = png_get_rowbytes(read.png, read.info);
    std::vector<png_bytep> rows(header.height);
    for (unsigned row = 0; row < header.height; ++row)
        rows[row] = image.getData() + row * rowBytes;
    read.run([&] {
        png_read_image(read.png, rows.data());
        png_read_end(read.png, nullptr);
    });
}
