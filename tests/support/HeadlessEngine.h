#pragma once

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreTextureManager.h>
#include <OgreOverlaySystem.h>

#include <memory>

/// An engine root without a render system, enough to build meshes, load
/// images, materials and fonts in tests that need no display (the overlay
/// system brings the font manager and reads font scripts; a font loads here
/// only through a manual loader, as textures cannot). One per process: the
/// engine's singletons allow no second root.
class HeadlessEngine
{
public:
    /// The engine of this test process, created on first use.
    static HeadlessEngine& instance();

    Ogre::Root& root() { return *rootObject; }

private:
    HeadlessEngine();
    ~HeadlessEngine();

    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<Ogre::Root> rootObject;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> bufferManager;
    std::unique_ptr<Ogre::TextureManager> textureManager;
    std::unique_ptr<Ogre::OverlaySystem> overlaySystem;
};
