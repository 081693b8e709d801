/*
 * Turns image refusals into Ogre::Exceptions and judges a header's sides before decoding.
 */
#include "world/images/ImageFault.h"

#include <OgreException.h>

void imageFault(const std::string& reason, const char* source)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, reason, source);
}

void checkImageSides(const ImageHeader& header, unsigned maxSide, const char* source)
{
    if (header.width == 0 || header.height == 0)
        imageFault("Its header gives a side of 0 pixels.", source);
    // A side of 0 is tested first, so its message wins. For example, 9000 x 100 against a maxSide
    // of 8192 reports 'It is 9000 x 100 pixels, more than the 8192 x 8192 it may have.'
    if (header.width > maxSide || header.height > maxSide)
        imageFault("It is " + std::to_string(header.width) + " x " + std::to_string(header.height)
                       + " pixels, more than the " + std::to_string(maxSide) + " x " + std::to_string(maxSide)
                       + " it may have.",
                   source);
}
