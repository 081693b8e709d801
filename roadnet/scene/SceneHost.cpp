/*
 * Storage for the installed scene manager; null until install is called.
 */
#include "roadnet/scene/SceneHost.h"

Ogre::SceneManager* SceneHost::current = nullptr;
