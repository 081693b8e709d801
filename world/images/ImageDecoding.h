#pragma once

#include "world/images/ImageHeader.h"

#include <OgreDataStream.h>
#include <OgreImage.h>

// Every image file a user names (in a world document, on the command line
// or in the property inspector) is read here, never by the engine's own
// image codec, which trusts what a file says and may abort or read forever
// on a damaged one. Each format has a reader that checks its file: PNG
// through libpng, JPEG through libjpeg, BMP, GIF, TGA, PSD, PIC, HDR, PGM
// and PPM through stb_image (each file's format is told by its own bytes,
// not by its name); DDS, KTX and ASTC files, compressed textures, through
// the engine's own codecs for them once their header has been read and
// judged here, and only if those read the whole image within the file.
// PVR headers are read too, but the engine has no decoder for them.

/// Reads the header of the image file in stream, from its current
/// position, without decoding a pixel. Raises an Ogre::Exception whose
/// description tells the user why for a file of none of those formats, or
/// whose header is cut short, damaged or gives a side of 0 pixels. The
/// stream is left anywhere.
ImageHeader readImageHeader(Ogre::DataStream& stream);

/// Decodes the image file in stream, from its current position, into
/// image: 8 bits a sample as the engine's own codec gave it (see
/// decodePng, decodeJpeg and decodeStb), or the compressed texture as the
/// engine's own codec for it gives it. A side above maxSide is refused
/// before any pixel is decoded, and so is a header readImageHeader refuses;
/// a file damaged or cut short is refused. Every fault is an
/// Ogre::Exception whose description tells the user why. The stream is left
/// anywhere, and on a fault image holds anything.
void decodeImage(Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image);
