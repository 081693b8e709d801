#pragma once

#include <string>

/// The kinds of image file, told apart by the signature their first bytes
/// hold. Each is read by its own decoder (decodeImage).
enum class ImageFileFormat
{
    Png,
    Jpeg,
    Dds,
    Ktx,
    Astc,
    Pvr,
    /// Any other file: BMP, GIF, TGA, PSD, PIC, HDR, PGM and PPM files, which
    /// stb_image tells by tests of its own, or no image at all.
    Other,
};

/// The longest signature, in bytes: what recogniseImageFile needs to see.
constexpr std::size_t IMAGE_SIGNATURE_BYTES = 12;

/// The format whose signature starts `firstBytes`, the first bytes of a file
/// (all of them when it is shorter than IMAGE_SIGNATURE_BYTES).
ImageFileFormat recogniseImageFile(const std::string& firstBytes);
