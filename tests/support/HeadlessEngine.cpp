#include "HeadlessEngine.h"

#include <OgreResourceGroupManager.h>

#ifndef VELLUMAR_OGRE_PLUGIN_DIR
#error "VELLUMAR_OGRE_PLUGIN_DIR must name the engine's plugin folder"
#endif

HeadlessEngine& HeadlessEngine::instance()
{
    static HeadlessEngine engine;
    return engine;
}

HeadlessEngine::HeadlessEngine()
{
    // A quiet log file of our own: the engine would echo every line to the console.
    logManager = std::make_unique<Ogre::LogManager>();
    logManager->createLog("headless-tests.log", true, false, false);
    rootObject = std::make_unique<Ogre::Root>("", "", "");
    // The image codec the program itself uses.
    rootObject->loadPlugin(std::string(VELLUMAR_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    bufferManager = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    textureManager = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    overlaySystem = std::make_unique<Ogre::OverlaySystem>();
    // Where the world's own meshes go, as in the program.
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("custom");
}

HeadlessEngine::~HeadlessEngine()
{
    // The texture manager unregisters itself from the root's resource groups,
    // and the root frees its meshes' buffers through the buffer manager.
    overlaySystem.reset();
    textureManager.reset();
    rootObject.reset();
    bufferManager.reset();
    logManager.reset();
}
