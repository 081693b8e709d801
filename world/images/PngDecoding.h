#pragma once

#include "world/images/ImageHeader.h"

#include <OgreDataStream.h>
#include <OgreImage.h>

// PNG files, read with libpng. Whatever libpng finds wrong ends the read: a
// chunk whose checksum fails, compressed data that does not inflate to the
// image, a file cut short. Every fault is raised as an Ogre::Exception
// whose description tells the user why (imageFault).

/// Reads the header of the PNG file in stream, from its current position:
/// every chunk before the pixels. The stream is left anywhere.
ImageHeader readPngHeader(Ogre::DataStream& stream);

/// Decodes the PNG file in stream, from its current position, into image
/// with 8 bits a sample, as the engine's own codec gave it: grey (PF_L8),
/// grey and alpha, RGB or RGBA; a palette becomes RGB, or RGBA when it has
/// transparency; a transparent colour becomes an alpha channel; 16 bits a
/// sample keep their high byte; fewer than 8 bits are scaled up. A side
/// above maxSide is refused before any pixel is decoded. The stream is left
/// anywhere, and on a fault image holds anything.
void decodePng(Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image);
