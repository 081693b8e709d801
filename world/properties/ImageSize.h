#pragma once

#include <OgreDataStream.h>

#include <string>

// What the header of an image file tells, read by stb_image, the library
// the engine's image codec decodes with, without decoding a pixel: every
// format that codec reads (PNG, JPEG, GIF, BMP, TGA, PSD, PIC, HDR, PGM and
// PPM) is understood.

/// The width and height in pixels that the header of the image in stream
/// gives, read from the stream's current position. False, width and height
/// untouched and `reason` saying why, for a file of another format, a header
/// cut short or damaged, or an image too large for the library to decode.
/// The stream is left anywhere.
bool readImageSize(Ogre::DataStream& stream, unsigned& width, unsigned& height, std::string& reason);

/// Whether the image in stream, read from its current position, stores 16
/// bits per sample (PNG, PSD, PGM and PPM can). The engine's codec hands
/// such an image over with 8 bits per sample, so only the file tells. The
/// stream is left anywhere.
bool storesSixteenBits(Ogre::DataStream& stream);
