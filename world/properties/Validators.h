#pragma once

#include "world/properties/ValidatorNull.h"
#include "world/properties/ValidatorURange.h"

#include <OgreImage.h>

#include <cstdint>
#include <string>

// The validators shared by properties everywhere, and the helpers of the
// image validators.

/// Accepts every text.
extern ValidatorNull nullValidator;
/// Accepts 0 .. 65535.
extern ValidatorURange ushortRangeValidator;
/// Accepts 0 .. 4294967295.
extern ValidatorURange uintRangeValidator;

/// True when v is 2^i for i from 0 to 30.
bool isPowerOfTwo(std::uint32_t v);

/// Loads the image called `name` from the engine's world resource group.
/// When it cannot be found or decoded, or the name finds something that is
/// not a regular file (which is not opened), the result is false and
/// `message` says so to the user, with the reason.
bool loadWorldImage(Ogre::Image& image, const std::string& name, std::string& message);

/// loadWorldImage, which also gives the bits per sample that the image's
/// file stores: a PNG file's header tells (the image itself always holds 8
/// bits per sample); any other file counts as 8. `storedBitDepth` is
/// untouched when the result is false.
bool loadWorldImage(Ogre::Image& image, unsigned& storedBitDepth, const std::string& name, std::string& message);
