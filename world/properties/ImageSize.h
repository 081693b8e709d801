#pragma once

#include <OgreDataStream.h>

/// The width and height in pixels that the header of the image in stream
/// gives, read from the stream's current position without decoding any
/// pixel: PNG, JPEG, GIF, BMP and Netpbm (PGM, PPM) files are understood. False, width and
/// height untouched, for any other file or a header cut short. The stream is
/// left anywhere.
bool readImageSize(Ogre::DataStream& stream, unsigned& width, unsigned& height);
