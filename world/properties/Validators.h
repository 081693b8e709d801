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

/// The largest side of a heightmap image, in pixels: four times the default
/// heightmap's (1025) less three, a page the terrain builds in seconds.
constexpr unsigned MAX_HEIGHTMAP_SIDE = 4097;

/// Whether an image name is a path in the file system (it starts with '/',
/// as names of images beside a document do once read), rather than the name
/// of an image in the engine's world resource group.
bool isImagePath(const std::string& name);

/// Opens the image called `name`: the file at that path for an image path,
/// else the image of that name in the engine's world resource group. Throws
/// Ogre::Exception when there is none or it cannot be opened.
Ogre::DataStreamPtr openWorldImage(const std::string& name);

/// Decodes the image called `name` (see openWorldImage) into image. Throws
/// Ogre::Exception when it cannot be opened or decoded.
void decodeWorldImage(Ogre::Image& image, const std::string& name);
/// The bytes of the image file called `name` (see openWorldImage), as they
/// are stored. Throws Ogre::Exception when it cannot be opened or read.
std::string readWorldImage(const std::string& name);
/// Decodes bytes read from the image file called `name` (its extension
/// tells the format) into image. Throws Ogre::Exception when they cannot be
/// decoded.
void decodeWorldImage(Ogre::Image& image, const std::string& name, const std::string& bytes);

/// What reading a heightmap's size found.
enum class HeightmapSize
{
    /// Width and height are set.
    Read,
    /// The image cannot be opened, or is not of a kind whose header tells
    /// its size (PNG, JPEG, GIF, BMP, PGM, PPM).
    Unreadable,
    /// A side is larger than MAX_HEIGHTMAP_SIDE.
    TooLarge,
};

/// Reads the width and height of the heightmap image called `name` from its
/// file's header, without decoding a pixel. Unless the result is Read,
/// `message` holds the sentence for the user and width and height are
/// untouched.
HeightmapSize readHeightmapSize(const std::string& name, unsigned& width, unsigned& height, std::string& message);

/// Loads the image called `name` (see openWorldImage).
/// When it cannot be found or decoded, or the name finds something that is
/// not a regular file (which is not opened), the result is false and
/// `message` says so to the user, with the reason.
bool loadWorldImage(Ogre::Image& image, const std::string& name, std::string& message);

/// loadWorldImage, which also gives the bits per sample that the image's
/// file stores: a PNG file's header tells (the image itself always holds 8
/// bits per sample); any other file counts as 8. `storedBitDepth` is
/// untouched when the result is false.
bool loadWorldImage(Ogre::Image& image, unsigned& storedBitDepth, const std::string& name, std::string& message);
