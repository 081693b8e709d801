#pragma once

#include <OgrePixelFormat.h>

/// The engine's pixel format of 8-bit samples for an image of that many
/// channels: grey (PF_L8), grey and alpha, RGB or RGBA, as the engine's own
/// codec gave them. Any other count is refused (imageFault).
Ogre::PixelFormat formatOfChannels(int channels);
