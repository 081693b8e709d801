#pragma once

#include <OgrePrerequisites.h>

/// Where the road network puts its scene objects: the scene manager of the
/// 3D view. The view installs its scene manager once it has one and
/// uninstalls it before destroying it; tests install a scene manager of
/// their own. The scene manager is not owned.
class SceneHost
{
public:
    /// The installed scene manager, or null when none is installed.
    static Ogre::SceneManager* get() { return current; }
    /// Installs the scene manager that takes the objects made from now on
    /// (null uninstalls it).
    static void install(Ogre::SceneManager* sceneManager) { current = sceneManager; }

private:
    static Ogre::SceneManager* current;
};
