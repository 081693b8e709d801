#pragma once

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreTextureManager.h>

#include <memory>

/// An engine root without a render system, enough to build meshes, load
/// images and materials in tests that need no display. One per process:
/// the engine's singletons allow no second root.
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
};
