#include "world/properties/ValidatorHeightmap.h"

#include "world/properties/Validators.h"

ValidatorHeightmap::ValidatorHeightmap(const std::string& message)
    : Validator(message)
{
}

bool ValidatorHeightmap::validate(const std::string& text)
{
    Ogre::Image image;
    unsigned storedBitDepth = 0;
    if (!loadWorldImage(image, storedBitDepth, text, message))
        return false;
    if (!isPowerOfTwo(image.getWidth() - 1) || !isPowerOfTwo(image.getHeight() - 1))
    {
        message = "The heightmap image is an invalid size: " + std::to_string(image.getWidth()) + " x "
            + std::to_string(image.getHeight()) + ". It should be 2^n+1, 2^n+1.";
        return false;
    }
    if (image.getFormat() != Ogre::PF_L8 || storedBitDepth > 8)
    {
        message = "The heightmap image is not a grayscale image.";
        return false;
    }
    return true;
}
