#pragma once

#include "world/terrain/TerrainSceneManagerFactory.h"

#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <memory>

/// An engine root with the OpenGL render system and a small render window on
/// the X display, with our terrain scene manager registered: for tests that
/// render. One per process, and never in the same process as HeadlessEngine:
/// the engine's singletons allow no second root.
class WindowedEngine
{
public:
    /// The engine of this test process, created on first use.
    static WindowedEngine& instance()
    {
        static WindowedEngine engine(std::make_unique<TerrainSceneManagerFactory>());
        return engine;
    }

    Ogre::Root& root() { return *rootObject; }
    Ogre::RenderWindow& window() { return *renderWindow; }

    /// The engine of this test process with the media of ./Media/resources.cfg
    /// initialised, fonts included (an overlay system of its own reads the
    /// font definitions).
    static WindowedEngine& instanceWithMedia();

    /// Adds the resource locations listed in ./Media/resources.cfg, each to the
    /// group named by its section.
    void addMediaResourceLocations();

    /// Renders one frame through the camera over the given background and
    /// reads the window's pixels back.
    Ogre::Image renderFrame(Ogre::Camera& camera, const Ogre::ColourValue& background);

    static constexpr unsigned width = 160;
    static constexpr unsigned height = 120;

private:
    explicit WindowedEngine(std::unique_ptr<Ogre::SceneManagerFactory> terrainFactory);
    ~WindowedEngine();

    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<Ogre::SceneManagerFactory> terrainFactory;
    std::unique_ptr<Ogre::Root> rootObject;
    Ogre::RenderWindow* renderWindow = nullptr;
};
