#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

/// What the road network asks of the world about its ground: the height of
/// the terrain surface under a ground point. The 3D view answers it; tests
/// install a terrain of their own. Junctions and road points are placed
/// through the one instance installed here.
class TerrainQuery
{
public:
    virtual ~TerrainQuery() = default;

    /// Height of the terrain surface under the ground point (x, z). True and
    /// y set when the terrain lies below; false and y untouched otherwise.
    virtual bool getTerrainHeight(Ogre::Real x, Ogre::Real& y, Ogre::Real z) = 0;

    /// For a ground point p = (x, z), out = (x, height, z); out untouched
    /// when there is no terrain below.
    bool getTerrainPoint(const Ogre::Vector2& p, Ogre::Vector3& out);

    /// The installed terrain, or null when none is installed.
    static TerrainQuery* get() { return current; }
    /// Installs the terrain that answers from now on (null uninstalls it).
    static void install(TerrainQuery* query) { current = query; }

private:
    static TerrainQuery* current;
};
