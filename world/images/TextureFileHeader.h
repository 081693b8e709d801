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

/// Checks the rest of a KTX file, once its header has passed: the engine's
/// codec trusts that too. The file is read again from the stream's current
/// position, its start. Refused (imageFault): key and value data or a level
/// of the image that goes past the end of the file, and a level that does
/// not hold just the bytes the engine takes its pixel format and size to
/// need (it would write them past the level). Other formats have nothing
/// more to check. The stream is left anywhere.
void checkTextureFileLevels(ImageFileFormat format, Ogre::DataStream& stream);
