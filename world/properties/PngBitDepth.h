#pragma once

#include <OgreDataStream.h>

/// The bits per sample (1, 2, 4, 8 or 16) that the header of the PNG image in
/// `stream` gives, read from the stream's current position; 0 when the stream
/// does not start with a PNG header. The engine's image codec hands every PNG
/// image over with 8 bits per sample, so only the file tells a 16-bit image.
unsigned pngBitDepth(Ogre::DataStream& stream);
