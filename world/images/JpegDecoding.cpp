#include "world/images/JpegDecoding.h"

#include "world/images/ChannelFormat.h"
#include "world/images/ImageFault.h"

#include <cstdio>
// libjpeg's header needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

namespace
{
const char* const jpegSource = "decodeJpeg";

/// One read of a JPEG file with libjpeg. libjpeg reports an error by a jump
/// back into run(), which raises it: the steps run there hold nothing that
/// needs destroying.
class JpegRead
{
public:
    explicit JpegRead(Ogre::DataStream& stream)
        : stream(stream)
    {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = onError;
        errors.emit_message = onMessage;
        progress.progress_monitor = onProgress;
        reader.init_source = [](j_decompress_ptr) {};
        reader.fill_input_buffer = fillBuffer;
        reader.skip_input_data = skipBytes;
        reader.resync_to_restart = jpeg_resync_to_restart;
        reader.term_source = [](j_decompress_ptr) {};
        // Creating keeps the error handler and the client data.
        info.client_data = this;
        run([&] {
            jpeg_create_decompress(&info);
            created = true;
        });
        info.progress = &progress;
        info.src = &reader;
    }

    ~JpegRead()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    JpegRead(const JpegRead&) = delete;
    JpegRead& operator=(const JpegRead&) = delete;

    /// Runs step, which calls libjpeg; an error libjpeg reports is raised.
    template <typename Step>
    void run(const Step& step)
    {
        if (setjmp(jump) != 0)
            imageFault(std::string("The JPEG file is damaged: ") + error + ".", jpegSource);
        step();
    }

    jpeg_decompress_struct info{};

private:
    static JpegRead& readOf(j_common_ptr common) { return *static_cast<JpegRead*>(common->client_data); }
    static JpegRead& readOf(j_decompress_ptr info) { return *static_cast<JpegRead*>(info->client_data); }

    [[noreturn]] static void fail(j_common_ptr common)
    {
        JpegRead& read = readOf(common);
        (*common->err->format_message)(common, read.error);
        std::longjmp(read.jump, 1);
    }

    static void onError(j_common_ptr common) { fail(common); }

    /// Warnings of corrupt data or of a file cut short end the read: libjpeg
    /// would decode on, making up what it lacks. Trace messages and the two
    /// warnings of an unknown version or colour transform, which libjpeg
    /// reads all the same, are passed over.
    static void onMessage(j_common_ptr common, int level)
    {
        const int code = common->err->msg_code;
        if (level < 0 && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM)
            fail(common);
    }

    static void onProgress(j_common_ptr common)
    {
        // Only a decompressor is ever monitored here.
        if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number <= MAX_JPEG_SCANS)
            return;
        JpegRead& read = readOf(common);
        std::snprintf(read.error, sizeof read.error, "more than %d scans", MAX_JPEG_SCANS);
        std::longjmp(read.jump, 1);
    }

    static boolean fillBuffer(j_decompress_ptr info)
    {
        JpegRead& read = readOf(info);
        const size_t count = read.stream.read(read.buffer, sizeof read.buffer);
        if (count == 0)
            WARNMS(info, JWRN_JPEG_EOF);
        read.reader.next_input_byte = read.buffer;
        read.reader.bytes_in_buffer = count;
        return TRUE;
    }

    static void skipBytes(j_decompress_ptr info, long count)
    {
        jpeg_source_mgr& reader = *info->src;
        while (count > long(reader.bytes_in_buffer))
        {
            count -= long(reader.bytes_in_buffer);
            fillBuffer(info);
        }
        if (count > 0)
        {
            reader.next_input_byte += count;
            reader.bytes_in_buffer -= size_t(count);
        }
    }

    Ogre::DataStream& stream;
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    jpeg_source_mgr reader{};
    bool created = false;
    std::jmp_buf jump{};
    char error[JMSG_LENGTH_MAX] = "";
    JOCTET buffer[4096]{};
};

/// The colour space libjpeg is to write the file's image in: grey, RGB or
/// CMYK (which a YCCK file is turned into).
J_COLOR_SPACE outputSpaceOf(const jpeg_decompress_struct& info)
{
    switch (info.jpeg_color_space)
    {
    case JCS_GRAYSCALE:
        return JCS_GRAYSCALE;
    case JCS_CMYK:
    case JCS_YCCK:
        return JCS_CMYK;
    case JCS_RGB:
    case JCS_YCbCr:
        return JCS_RGB;
    default:
        imageFault("The JPEG file has " + std::to_string(info.num_components)
                       + " colour components, of no colour space that is read.",
                   jpegSource);
    }
}

/// x * y / 255, rounded, for 8-bit values.
JSAMPLE multiplied(unsigned x, unsigned y)
{
    const unsigned product = x * y + 128;
    return JSAMPLE((product + (product >> 8)) >> 8);
}

/// An RGB row from a CMYK row as Adobe stores it: each of C, M and Y
/// multiplied by K.
void cmykToRgb(const JSAMPLE* cmyk, JSAMPLE* rgb, unsigned width)
{
    for (unsigned column = 0; column < width; ++column, cmyk += 4, rgb += 3)
        for (int channel = 0; channel < 3; ++channel)
            rgb[channel] = multiplied(cmyk[channel], cmyk[3]);
}
} // namespace

ImageHeader readJpegHeader(Ogre::DataStream& stream)
{
    JpegRead read(stream);
    read.run([&] { jpeg_read_header(&read.info, TRUE); });
    return {read.info.image_width, read.info.image_height, false};
}

void decodeJpeg(Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image)
{
    JpegRead read(stream);
    jpeg_decompress_struct& info = read.info;
    read.run([&] { jpeg_read_header(&info, TRUE); });
    checkImageSides({info.image_width, info.image_height, false}, maxSide, jpegSource);
    info.out_color_space = outputSpaceOf(info);
    read.run([&] { jpeg_start_decompress(&info); });

    const bool cmyk = info.out_color_space == JCS_CMYK;
    image.create(formatOfChannels(cmyk ? 3 : info.output_components), info.output_width, info.output_height);
    std::vector<JSAMPLE> cmykRow(cmyk ? size_t(info.output_width) * 4 : 0);
    read.run([&] {
        while (info.output_scanline < info.output_height)
        {
            JSAMPLE* row = image.getData(0, info.output_scanline);
            JSAMPROW target = cmyk ? cmykRow.data() : row;
            jpeg_read_scanlines(&info, &target, 1);
            if (cmyk)
                cmykToRgb(cmykRow.data(), row, info.output_width);
        }
        jpeg_finish_decompress(&info);
    });
}
