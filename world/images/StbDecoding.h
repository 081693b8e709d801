#pragma once

#include "world/images/ImageHeader.h"

#include <OgreDataStream.h>
#include <OgreImage.h>

// BMP, GIF, TGA, PSD, PIC, HDR, PGM and PPM files, read with stb_image, the
// library the engine's own codec reads them with, but a later version of
// it and in a way that checks the file: stb_image makes up a zero for every
// byte it reads past the end of a file, and so takes a file cut short for a
// dark image, or reads on forever; here the read ends with a fault the
// first time it asks for a byte the file does not have. Every fault is
// raised as an Ogre::Exception whose description tells the user why
// (imageFault).

/// Reads the header of the image file in stream, from its current
/// position. The stream is left anywhere.
ImageHeader readStbHeader(Ogre::DataStream& stream);

/// Decodes the image file in stream, from its current position, into image
/// with 8 bits a sample, as the engine's own codec gave it: grey (PF_L8),
/// grey and alpha, RGB or RGBA, 16 bits a sample keeping their high byte
/// and HDR images brought to 8 bits with a gamma of 2.2. A side above
/// maxSide is refused before any pixel is decoded. The stream is left
/// anywhere, and on a fault image holds anything.
void decodeStb(Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image);
