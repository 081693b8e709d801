/*
 * Builds the engine for tests that render. The constructor makes a log manager, then a root with
 * the OpenGL render system, an image codec, a width by height window and the terrain factory.
 * instanceWithMedia adds the media locations once, and renderFrame draws through a camera and
 * reads the pixels back. The destructor undoes this in reverse: the root first, then the factory,
 * then the log manager.
 */
#include "WindowedEngine.h"

#include <OgreConfigFile.h>
#include <OgreOverlaySystem.h>
#include <OgreRenderSystem.h>
#include <OgreResourceGroupManager.h>
#include <OgreViewport.h>

#ifndef VELLUMAR_OGRE_PLUGIN_DIR
#error "VELLUMAR_OGRE_PLUGIN_DIR must name the engine's plugin folder"
#endif

WindowedEngine::WindowedEngine(std::unique_ptr<Ogre::SceneManagerFactory> factory)
    : terrainFactory(std::move(factory))
{
    // A quiet log file of our own: the engine would echo every line to the console.
    logManager = std::make_unique<Ogre::LogManager>();
    // The second argument makes this the default log, the one LogCapture listens on.
    logManager->createLog("windowed-tests.log", true, false, false);
    // With empty file names, the root reads no plugin or config file, so only the two plugins
    // loaded below exist.
    rootObject = std::make_unique<Ogre::Root>("", "", "");
    rootObject->loadPlugin(std::string(VELLUMAR_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
    rootObject->loadPlugin(std::string(VELLUMAR_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    const Ogre::RenderSystemList& renderers = rootObject->getAvailableRenderers();
    if (renderers.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR, "The OpenGL render system did not load",
                    "WindowedEngine::WindowedEngine");
    // The GL plugin is the only render plugin loaded, so the front renderer is the OpenGL one.
    rootObject->setRenderSystem(renderers.front());
    // Passing false makes no automatic window; the one below is windowed, not full screen.
    rootObject->initialise(false);
    renderWindow = rootObject->createRenderWindow("Vellumar test", width, height, false);
    // The root is handed only a raw pointer, and terrainFactory keeps ownership.
    rootObject->addSceneManagerFactory(terrainFactory.get());
    // Where the world's own meshes go, as in the program.
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("custom");
}

WindowedEngine::~WindowedEngine()
{
    // The root destroys the scene managers through their factories.
    rootObject.reset();
    terrainFactory.reset();
    logManager.reset();
}

WindowedEngine& WindowedEngine::instanceWithMedia()
{
    // The lambda runs once, on the first call; later calls return the engine without adding the
    // locations again.
    static WindowedEngine& engine = [] () -> WindowedEngine& {
        WindowedEngine& windowed = instance();
        // Made after the engine, so gone before it.
        static Ogre::OverlaySystem overlays; // reads font definitions while the groups initialise
        windowed.addMediaResourceLocations();
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
        return windowed;
    }();
    return engine;
}

void WindowedEngine::addMediaResourceLocations()
{
    Ogre::ConfigFile config;
    // The path is relative, so it resolves against the process's working directory.
    config.load("./Media/resources.cfg");
    for (const auto& [group, locations] : config.getSettingsBySection())
        for (const auto& [type, path] : locations)
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(path, type, group);
}

Ogre::Image WindowedEngine::renderFrame(Ogre::Camera& camera, const Ogre::ColourValue& background)
{
    // The viewport is removed again before returning, so the next call can add one at the same Z
    // order.
    Ogre::Viewport* viewport = renderWindow->addViewport(&camera);
    viewport->setBackgroundColour(background);
    // 160 by 120 gives an aspect ratio of about 1.33.
    camera.setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));
    rootObject->renderOneFrame();
    // The buffer holds 8-bit RGBA at the window's size; the copy converts into it.
    Ogre::Image pixels(Ogre::PF_BYTE_RGBA, renderWindow->getWidth(), renderWindow->getHeight());
    renderWindow->copyContentsToMemory(Ogre::Box(0, 0, renderWindow->getWidth(), renderWindow->getHeight()),
                                       pixels.getPixelBox());
    renderWindow->removeViewport(viewport->getZOrder());
    return pixels;
}
