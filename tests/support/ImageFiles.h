#pragma once

#include <cstdint>
#include <string>

// Image files of every format the program reads, written byte by byte by the
// tests themselves (and by the image fuzz target's seeds program): small
// images whose samples follow a pattern that tells pixels and channels apart.
namespace image_files
{

/// The sample of channel `channel` of pixel (x, y) in the files written here.
unsigned char sample(unsigned x, unsigned y, unsigned channel);
/// The samples of a width x height image of `channels` channels, row by row.
std::string samples(unsigned width, unsigned height, unsigned channels);

/// A PNG chunk of that type holding data, with its checksum.
std::string pngChunk(const std::string& type, const std::string& data);
/// A PNG file of that colour type and bit depth whose pixel rows, without
/// their filter bytes, are `rows`, compressed. `before` goes between the
/// header chunk and the pixels (a palette, a transparent colour).
std::string pngFile(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth,
                    const std::string& rows, const std::string& before = "");
/// An 8-bit grey PNG file of the pattern's first channel.
std::string greyPng(std::uint32_t width, std::uint32_t height);
/// The signature and the header chunk of a grey PNG image of that size, then
/// the start of its pixel data and nothing more: a file whose header tells
/// its size and that no decoder can decode.
std::string pngHeader(std::uint32_t width, std::uint32_t height);

/// A JPEG file of 1 (grey), 3 (colour, stored as YCbCr) or 4 (CMYK)
/// components, baseline or progressive.
std::string jpegFile(unsigned width, unsigned height, int components, bool progressive);
/// A baseline JPEG file of CMYK samples stored as YCCK.
std::string ycckJpegFile(unsigned width, unsigned height);
/// A progressive grey JPEG file of `scans` scans, 64 to 694: each
/// coefficient in scans of its own, the first ones bit by bit.
std::string jpegOfScans(unsigned width, unsigned height, int scans);

/// A 24-bit BMP file, stored bottom up.
std::string bmpFile(unsigned width, unsigned height);
/// A GIF file of 256 greys.
std::string gifFile(unsigned width, unsigned height);
/// An uncompressed TGA file of 1 (grey) or 3 (colour) channels.
std::string tgaFile(unsigned width, unsigned height, int channels);
/// An uncompressed RGB Photoshop file.
std::string psdFile(unsigned width, unsigned height);
/// An uncompressed RGB Softimage PIC file.
std::string picFile(unsigned width, unsigned height);
/// A Radiance HDR file, run-length encoded when width is 8 to 32767.
std::string hdrFile(unsigned width, unsigned height);
/// A binary PGM ('5') or PPM ('6') file of those samples, 8 or 16 bits
/// a sample (big-endian) as their count tells.
std::string netpbmFile(char kind, unsigned width, unsigned height, const std::string& samples);

/// The header of a DDS file of one uncompressed 32-bit image, no mipmaps.
std::string ddsHeader(unsigned width, unsigned height);
std::string ddsFile(unsigned width, unsigned height);
/// The header of a KTX file of one ETC1 image, one mipmap level.
std::string ktxHeader(unsigned width, unsigned height);
std::string ktxFile(unsigned width, unsigned height);
/// The header of an ASTC file of 4 x 4 blocks.
std::string astcHeader(unsigned width, unsigned height);
std::string astcFile(unsigned width, unsigned height);
/// The header of a PVR (version 3) file of one 32-bit RGBA image.
std::string pvrHeader(unsigned width, unsigned height);
std::string pvrFile(unsigned width, unsigned height);

/// Little- and big-endian numbers of `count` bytes.
std::string littleEndian(std::uint32_t value, int count = 4);
std::string bigEndian(std::uint32_t value, int count = 4);

} // namespace image_files
