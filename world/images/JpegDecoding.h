#pragma once

#include "world/images/ImageHeader.h"

#include <OgreDataStream.h>
#include <OgreImage.h>

// JPEG files, read with libjpeg. Corrupt data, which libjpeg would only warn
// of and decode as it could, ends the read, and so does a file cut short;
// so does a progressive image of more than MAX_JPEG_SCANS scans, each of
// which takes a pass over the whole image. Every fault is raised as an
// Ogre::Exception whose description tells the user why (imageFault).

/// The most scans a progressive JPEG image may have. Encoders write about
/// ten. Each scan is a pass over the whole image, even in a small file whose
/// scans hold almost nothing: over the largest texture, 8192 x 8192, a grey
/// file of 150 kB with 200 scans took 3.7 s to decode on a loaded machine.
constexpr int MAX_JPEG_SCANS = 200;

/// Reads the header of the JPEG file in stream, from its current position:
/// every marker before the first scan. The stream is left anywhere.
ImageHeader readJpegHeader(Ogre::DataStream& stream);

/// Decodes the JPEG file in stream, from its current position, into image
/// with 8 bits a sample: grey (PF_L8) or RGB; CMYK is multiplied out to RGB.
/// A side above maxSide is refused before any pixel is decoded. The stream
/// is left anywhere, and on a fault image holds anything.
void decodeJpeg(Ogre::DataStream& stream, unsigned maxSide, Ogre::Image& image);
