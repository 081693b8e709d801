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
/// heightmap's (1025) less three, a page the terrain builds in seconds. The
/// next size up, 8193, took 3.5 GB and a minute to open in the program, and
/// a terrain is rebuilt while the old page stands, which took 6 GB.
constexpr unsigned MAX_HEIGHTMAP_SIDE = 4097;
/// The largest side of a terrain texture, in pixels: eight times the default
/// texture's (1024), which loaded in seconds and under 1 GB in the program;
/// the next size up, 16384, took 2.3 GB.
constexpr unsigned MAX_TEXTURE_SIDE = 8192;

/// Whether an image name is a path in the file system (it starts with '/',
/// as names of images beside a document do once read), rather than the name
/// of an image in the engine's world resource group.
bool isImagePath(const std::string& name);

/// Opens the image called `name`: the file at that path for an image path,
/// else the image of that name in the engine's world resource group. Throws
/// Ogre::Exception when there is none or it cannot be opened.
Ogre::DataStreamPtr openWorldImage(const std::string& name);

/// Decodes the image called `name` (see openWorldImage) into image with
/// our own decoders (decodeImage), refusing a side above maxSide. Throws
/// Ogre::Exception when it cannot be opened or decoded, its description
/// saying why.
void decodeWorldImage(Ogre::Image& image, const std::string& name, unsigned maxSide);
/// The bytes of the image file called `name` (see openWorldImage), as they
/// are stored. Throws Ogre::Exception when it cannot be opened or read.
std::string readWorldImage(const std::string& name);
/// Decodes the bytes of an image file into image as decodeWorldImage does.
void decodeImageBytes(Ogre::Image& image, const std::string& bytes, unsigned maxSide);

/// What reading an image's size from its header found.
enum class ImageSizeCheck
{
    /// Width and height are set.
    Read,
    /// The image cannot be opened, or its header does not tell its size
    /// (readImageHeader).
    Unreadable,
    /// A side is larger than the image may have.
    TooLarge,
};

/// Reads the width and height of the heightmap image called `name` from its
/// file's header, without decoding a pixel; a side above MAX_HEIGHTMAP_SIDE
/// is too large. Unless the result is Read, `message` holds the sentence for
/// the user and width and height are untouched.
ImageSizeCheck readHeightmapSize(const std::string& name, unsigned& width, unsigned& height, std::string& message);
/// readHeightmapSize for a terrain texture, whose sides may be up to
/// MAX_TEXTURE_SIDE.
ImageSizeCheck readTextureSize(const std::string& name, unsigned& width, unsigned& height, std::string& message);

/// Loads the image called `name` (see decodeWorldImage).
/// When it cannot be found or decoded, or the name finds something that is
/// not a regular file (which is not opened), the result is false and
/// `message` says so to the user, with the reason.
bool loadWorldImage(Ogre::Image& image, const std::string& name, unsigned maxSide, std::string& message);

/// loadWorldImage, which also tells whether the image's file stores 16 bits
/// per sample (the image itself always holds 8: ImageHeader::sixteenBits).
/// `sixteenBits` is untouched when the result is false.
bool loadWorldImage(Ogre::Image& image, bool& sixteenBits, const std::string& name, unsigned maxSide,
                    std::string& message);
