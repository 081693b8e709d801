#include "world/properties/ValidatorHeightmap.h"

#include "world/properties/Validators.h"

ValidatorHeightmap::ValidatorHeightmap(const std::string& message)
    : Validator(message)
{
}

bool ValidatorHeightmap::validate(const std::string& text)
{
    // The size comes from the file's header: an image too large, or of the
    // wrong size, is refused before a pixel of it is decoded.
    unsigned width = 0, height = 0;
    if (readHeightmapSize(text, width, height, message) != ImageSizeCheck::Read)
        return false;
    if (!isPowerOfTwo(width - 1) || !isPowerOfTwo(height - 1))
    {
        message = "The heightmap image is an invalid size: " + std::to_string(width) + " x "
            + std::to_string(height) + ". It should be 2^n+1, 2^n+1.";
        return false;
    }
    Ogre::Image image;
    bool sixteenBits = false;
    if (!loadWorldImage(image, sixteenBits, text, MAX_HEIGHTMAP_SIDE, message))
        return false;
    if (image.getFormat() != Ogre::PF_L8 || sixteenBits)
    {
        message = "The heightmap image is not a grayscale image.";
        return false;
    }
    return true;
}
