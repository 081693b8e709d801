#include "ImageFiles.h"

#include <cstdio>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace image_files
{

namespace
{
std::string grey(unsigned width, unsigned height)
{
    return samples(width, height, 1);
}

/// The bits of GIF codes, first bit lowest, in sub-blocks of up to 255 bytes.
class GifCodes
{
public:
    void put(unsigned code, int bits)
    {
        for (int bit = 0; bit < bits; ++bit)
        {
            if (used % 8 == 0)
                bytes.push_back('\0');
            bytes.back() = char(std::uint8_t(bytes.back()) | ((code >> bit) & 1u) << (used % 8));
            ++used;
        }
    }

    std::string blocks() const
    {
        std::string data;
        for (size_t at = 0; at < bytes.size(); at += 255)
        {
            const size_t length = std::min<size_t>(255, bytes.size() - at);
            data += char(length) + bytes.substr(at, length);
        }
        return data + '\0';
    }

private:
    std::string bytes;
    size_t used = 0;
};

/// The colour space libjpeg takes samples of that many channels in: grey,
/// RGB or CMYK.
J_COLOR_SPACE spaceOfChannels(int channels)
{
    return channels == 1 ? JCS_GRAYSCALE : channels == 3 ? JCS_RGB : JCS_CMYK;
}

/// The colour space libjpeg stores samples of that many channels in by
/// default: grey, YCbCr for RGB, CMYK.
J_COLOR_SPACE jpegDefaultSpace(int channels)
{
    return channels == 3 ? JCS_YCbCr : spaceOfChannels(channels);
}

/// One image's JPEG file with libjpeg, of samples of that many channels,
/// stored in the colour space `stored`; `script` sets the scans of a
/// progressive one (empty: baseline).
std::string compressJpeg(unsigned width, unsigned height, int components, J_COLOR_SPACE stored,
                         const std::vector<jpeg_scan_info>& script, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr common) {
        char message[JMSG_LENGTH_MAX];
        (*common->err->format_message)(common, message);
        throw std::runtime_error(message);
    };
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = spaceOfChannels(components);
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    if (!script.empty())
    {
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    const std::string pixels = samples(width, height, unsigned(components));
    std::vector<JSAMPLE> row(size_t(width) * unsigned(components));
    while (info.next_scanline < height)
    {
        std::copy_n(pixels.begin() + std::ptrdiff_t(info.next_scanline * row.size()), row.size(), row.begin());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}
} // namespace

unsigned char sample(unsigned x, unsigned y, unsigned channel)
{
    return static_cast<unsigned char>(x * 37 + y * 71 + channel * 101 + x * y);
}

std::string samples(unsigned width, unsigned height, unsigned channels)
{
    std::string bytes;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (unsigned channel = 0; channel < channels; ++channel)
                bytes += char(sample(x, y, channel));
    return bytes;
}

std::string littleEndian(std::uint32_t value, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i, value >>= 8)
        bytes += char(value & 0xFF);
    return bytes;
}

std::string bigEndian(std::uint32_t value, int count)
{
    std::string bytes = littleEndian(value, count);
    return {bytes.rbegin(), bytes.rend()};
}

std::string pngChunk(const std::string& type, const std::string& data)
{
    const std::string checked = type + data;
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(checked.data()), uInt(checked.size())));
    return bigEndian(std::uint32_t(data.size())) + checked + bigEndian(crc);
}

std::string pngFile(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth, const std::string& rows,
                    const std::string& before)
{
    const std::string header = bigEndian(width) + bigEndian(height) + char(bitDepth) + char(colourType)
        + std::string(3, '\0');
    const size_t rowBytes = height == 0 ? 0 : rows.size() / height;
    std::string filtered;
    for (std::uint32_t row = 0; row < height; ++row)
        filtered += '\0' + rows.substr(row * rowBytes, rowBytes);
    std::string compressed(compressBound(uLong(filtered.size())), '\0');
    uLongf size = compressed.size();
    compress2(reinterpret_cast<Bytef*>(&compressed[0]), &size, reinterpret_cast<const Bytef*>(filtered.data()),
              uLong(filtered.size()), 9);
    compressed.resize(size);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + before + pngChunk("IDAT", compressed)
        + pngChunk("IEND", "");
}

std::string greyPng(std::uint32_t width, std::uint32_t height)
{
    return pngFile(width, height, 0, 8, grey(width, height));
}

std::string pngHeader(std::uint32_t width, std::uint32_t height)
{
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\0\0\0\0", 5);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + bigEndian(0) + "IDAT";
}

std::string jpegFile(unsigned width, unsigned height, int components, bool progressive)
{
    return compressJpeg(width, height, components, jpegDefaultSpace(components), {}, progressive);
}

std::string ycckJpegFile(unsigned width, unsigned height)
{
    return compressJpeg(width, height, 4, JCS_YCCK, {}, false);
}

std::string jpegOfScans(unsigned width, unsigned height, int scans)
{
    // The DC coefficient whole, then each of the 63 others in scans of its
    // own: its bits from the first sent at once, each lower bit alone.
    std::vector<jpeg_scan_info> script{{1, {0}, 0, 0, 0, 0}};
    int extra = scans - 64;
    for (int coefficient = 1; coefficient < 64; ++coefficient)
    {
        const int bits = std::clamp(extra, 0, 10);
        extra -= bits;
        script.push_back({1, {0}, coefficient, coefficient, 0, bits});
        for (int bit = bits; bit > 0; --bit)
            script.push_back({1, {0}, coefficient, coefficient, bit, bit - 1});
    }
    return compressJpeg(width, height, 1, JCS_GRAYSCALE, script, true);
}

std::string bmpFile(unsigned width, unsigned height)
{
    const unsigned rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowBytes * height;
    std::string file = "BM" + littleEndian(54 + pixelBytes) + littleEndian(0) + littleEndian(54) + littleEndian(40)
        + littleEndian(width) + littleEndian(height) + littleEndian(1, 2) + littleEndian(24, 2) + littleEndian(0)
        + littleEndian(pixelBytes) + littleEndian(2835) + littleEndian(2835) + littleEndian(0) + littleEndian(0);
    for (unsigned row = height; row-- > 0;)
    {
        for (unsigned x = 0; x < width; ++x)
            file += {char(sample(x, row, 2)), char(sample(x, row, 1)), char(sample(x, row, 0))};
        file += std::string(rowBytes - width * 3, '\0');
    }
    return file;
}

std::string gifFile(unsigned width, unsigned height)
{
    // A global table of 256 colours, the greys.
    std::string file = "GIF89a" + littleEndian(width, 2) + littleEndian(height, 2) + std::string("\xF7\0\0", 3);
    for (int level = 0; level < 256; ++level)
        file += std::string(3, char(level));
    file += "," + littleEndian(0, 2) + littleEndian(0, 2) + littleEndian(width, 2) + littleEndian(height, 2) + '\0';
    // Codes of 9 bits: every pixel's own, with a clear code before the
    // table grows past 511 entries.
    const unsigned clear = 256, end = 257;
    GifCodes codes;
    codes.put(clear, 9);
    const std::string pixels = grey(width, height);
    for (size_t at = 0; at < pixels.size(); ++at)
    {
        codes.put(std::uint8_t(pixels[at]), 9);
        if ((at + 1) % 254 == 0)
            codes.put(clear, 9);
    }
    codes.put(end, 9);
    return file + '\x08' + codes.blocks() + ';';
}

std::string tgaFile(unsigned width, unsigned height, int channels)
{
    // No id, no colour map; type 3 (grey) or 2 (colour); the first row at
    // the top; samples stored blue first.
    std::string file = std::string{0, 0, char(channels == 1 ? 3 : 2)} + std::string(9, '\0')
        + littleEndian(width, 2) + littleEndian(height, 2) + char(8 * channels) + '\x20';
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (int channel = channels; channel-- > 0;)
                file += char(sample(x, y, unsigned(channel)));
    return file;
}

std::string psdFile(unsigned width, unsigned height)
{
    // Version 1, three channels of 8 bits, RGB; no colour data, resources or
    // layers; raw planes.
    std::string file = "8BPS" + bigEndian(1, 2) + std::string(6, '\0') + bigEndian(3, 2) + bigEndian(height)
        + bigEndian(width) + bigEndian(8, 2) + bigEndian(3, 2) + bigEndian(0) + bigEndian(0) + bigEndian(0)
        + bigEndian(0, 2);
    for (unsigned channel = 0; channel < 3; ++channel)
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                file += char(sample(x, y, channel));
    return file;
}

std::string picFile(unsigned width, unsigned height)
{
    // Magic, version, comment, "PICT", size, aspect ratio, fields, padding;
    // one packet of 8-bit uncompressed red, green and blue.
    std::string file = "\x53\x80\xF6\x34" + std::string(84, '\0') + "PICT" + bigEndian(width, 2)
        + bigEndian(height, 2) + std::string(8, '\0') + std::string{0, 8, 0, char(0xE0)};
    return file + samples(width, height, 3);
}

std::string hdrFile(unsigned width, unsigned height)
{
    std::string file = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X "
        + std::to_string(width) + "\n";
    // Exponent 128: each mantissa is a fraction of 1.
    const auto rgbe = [](unsigned x, unsigned y, unsigned channel) {
        return channel == 3 ? char(128) : char(sample(x, y, channel));
    };
    const bool runLength = width >= 8 && width < 32768;
    for (unsigned y = 0; y < height; ++y)
    {
        if (!runLength)
        {
            for (unsigned x = 0; x < width; ++x)
                for (unsigned channel = 0; channel < 4; ++channel)
                    file += rgbe(x, y, channel);
            continue;
        }
        // Each channel of the line in literal runs of up to 128.
        file += std::string{2, 2} + bigEndian(width, 2);
        for (unsigned channel = 0; channel < 4; ++channel)
            for (unsigned x = 0; x < width; x += 128)
            {
                const unsigned count = std::min(128u, width - x);
                file += char(count);
                for (unsigned i = 0; i < count; ++i)
                    file += rgbe(x + i, y, channel);
            }
    }
    return file;
}

std::string netpbmFile(char kind, unsigned width, unsigned height, const std::string& samples)
{
    const unsigned channels = kind == '5' ? 1 : 3;
    const bool sixteenBits = samples.size() == 2u * width * height * channels;
    return std::string("P") + kind + "\n" + std::to_string(width) + " " + std::to_string(height) + "\n"
        + (sixteenBits ? "65535" : "255") + "\n" + samples;
}

std::string ddsHeader(unsigned width, unsigned height)
{
    // Flags: caps, height, width, pitch, pixel format. The pixel format:
    // RGB with alpha, 32 bits, A8R8G8B8. Caps: a texture.
    return "DDS " + littleEndian(124) + littleEndian(0x100F) + littleEndian(height) + littleEndian(width)
        + littleEndian(width * 4) + littleEndian(0) + littleEndian(0) + std::string(44, '\0') + littleEndian(32)
        + littleEndian(0x41) + littleEndian(0) + littleEndian(32) + littleEndian(0xFF0000) + littleEndian(0xFF00)
        + littleEndian(0xFF) + littleEndian(0xFF000000) + littleEndian(0x1000) + std::string(16, '\0');
}

std::string ddsFile(unsigned width, unsigned height)
{
    return ddsHeader(width, height) + samples(width, height, 4);
}

std::string ktxHeader(unsigned width, unsigned height)
{
    // Compressed (no type or format), ETC1, base format RGB; a 2D image of
    // one face and one level; no key and value data.
    return std::string("\xABKTX 11\xBB\r\n\x1A\n", 12) + littleEndian(0x04030201) + littleEndian(0) + littleEndian(1)
        + littleEndian(0) + littleEndian(0x8D64) + littleEndian(0x1907) + littleEndian(width) + littleEndian(height)
        + littleEndian(0) + littleEndian(0) + littleEndian(1) + littleEndian(1) + littleEndian(0);
}

std::string ktxFile(unsigned width, unsigned height)
{
    // Eight bytes a block of 4 x 4 pixels.
    const unsigned bytes = (width + 3) / 4 * ((height + 3) / 4) * 8;
    return ktxHeader(width, height) + littleEndian(bytes) + samples(bytes, 1, 1);
}

std::string astcHeader(unsigned width, unsigned height)
{
    return std::string("\x13\xAB\xA1\x5C\x04\x04\x01", 7) + littleEndian(width, 3) + littleEndian(height, 3)
        + littleEndian(1, 3);
}

std::string astcFile(unsigned width, unsigned height)
{
    // Sixteen bytes a block of 4 x 4 pixels.
    const unsigned bytes = (width + 3) / 4 * ((height + 3) / 4) * 16;
    return astcHeader(width, height) + samples(bytes, 1, 1);
}

std::string pvrHeader(unsigned width, unsigned height)
{
    // Version 3, no flags; pixel format "rgba" of 8 bits each; linear colour,
    // unsigned bytes; one surface, one face, one level; no metadata.
    return littleEndian(0x03525650) + littleEndian(0) + "rgba" + std::string{8, 8, 8, 8} + littleEndian(0)
        + littleEndian(0) + littleEndian(height) + littleEndian(width) + littleEndian(1) + littleEndian(1)
        + littleEndian(1) + littleEndian(1) + littleEndian(0);
}

std::string pvrFile(unsigned width, unsigned height)
{
    return pvrHeader(width, height) + samples(width, height, 4);
}

} // namespace image_files
