#include "world/properties/ValidatorTexture.h"

#include "world/properties/Validators.h"

ValidatorTexture::ValidatorTexture(const std::string& message)
    : Validator(message)
{
}

bool ValidatorTexture::validate(const std::string& text)
{
    // An image too large is refused from its file's header, before a pixel
    // of it is decoded.
    unsigned width = 0, height = 0;
    if (readTextureSize(text, width, height, message) != ImageSizeCheck::Read)
        return false;
    Ogre::Image image;
    if (!loadWorldImage(image, text, MAX_TEXTURE_SIDE, message))
        return false;
    if (isPowerOfTwo(image.getWidth()) && isPowerOfTwo(image.getHeight()))
        return true;
    message = "The texture image is an invalid size: " + std::to_string(image.getWidth()) + " x "
        + std::to_string(image.getHeight()) + ". It should be 2^m, 2^n.";
    return false;
}
