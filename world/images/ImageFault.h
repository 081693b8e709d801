#pragma once

#include "world/images/ImageHeader.h"

#include <string>

// How the image decoders refuse a file.

/// Raises the fault of an image file that cannot be read: an
/// Ogre::Exception (ERR_INVALIDPARAMS) whose description, `reason`, tells
/// the user why, raised from `source`.
[[noreturn]] void imageFault(const std::string& reason, const char* source);

/// Refuses (imageFault) an image whose header gives a side of 0, or one
/// above maxSide, before any of its pixels is decoded.
void checkImageSides(const ImageHeader& header, unsigned maxSide, const char* source);
