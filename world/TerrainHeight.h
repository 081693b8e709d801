#pragma once

#include <OgrePrerequisites.h>

/// Height of the terrain surface of scene under the ground point (x, z): a
/// ray query straight down from height 5000, or from just above the
/// terrain's highest point when the terrain reaches higher, whose first
/// result carrying a world fragment gives the height. The query looks for
/// world geometry only and stops at that fragment, so the movable objects of
/// the scene cost nothing; it is made and destroyed for this one call.
/// True and y set when the terrain lies below; false and y untouched
/// otherwise.
bool queryTerrainHeight(Ogre::SceneManager& scene, Ogre::Real x, Ogre::Real& y, Ogre::Real z);
