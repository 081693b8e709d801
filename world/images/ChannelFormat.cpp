/*
 * Maps 1 to 4 channels onto the engine's 8-bit grey, grey-alpha, RGB or RGBA pixel format; any
 * other count raises imageFault.
 */
#include "world/images/ChannelFormat.h"

#include "world/images/ImageFault.h"

Ogre::PixelFormat formatOfChannels(int channels)
{
    switch (channels)
    {
    case 1:
        return Ogre::PF_BYTE_L;
    case 2:
        return Ogre::PF_BYTE_LA;
    case 3:
        return Ogre::PF_BYTE_RGB;
    case 4:
        return Ogre::PF_BYTE_RGBA;
    default:
        imageFault("The image has " + std::to_string(channels) + " channels.", "formatOfChannels");
    }
}
