#pragma once

#include "world/images/ImageFileFormat.h"
#include "world/images/ImageHeader.h"

#include <OgreDataStream.h>

// The headers of DDS, KTX, ASTC and PVR files: compressed textures, which
// the engine's own codecs decode. Those codecs take whatever size and
// number of mipmap levels a header gives, so the header is read and judged
// here first.

/// Reads the header of the DDS, KTX, ASTC or PVR file (format says which)
/// in stream, from its current position. Refused (imageFault): a header cut
/// short or of another version; a file of more than one image (a cube map,
/// a volume or an array); more mipmap levels than halving the larger side
/// gives, or none where the engine would take that for 255. The stream is
/// left anywhere.
ImageHeader readTextureFileHeader(ImageFileFormat format, Ogre::DataStream& stream);
