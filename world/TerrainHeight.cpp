/*
 * Finds the terrain height under a ground point with a ray query made for the call, aimed straight
 * down, that keeps only the first world fragment. rayStart lifts the ray's origin above the
 * highest point of the height grid when that point lies above 5000.
 */
#include "world/TerrainHeight.h"

#include "world/terrain/HeightGrid.h"
#include "world/terrain/TerrainSceneManager.h"

#include <OgreSceneManager.h>
#include <OgreSceneQuery.h>

#include <memory>

namespace
{
const Ogre::Real queryHeight = 5000.0f;

/// Keeps the point of the first world fragment and ends the query there.
class FirstFragment : public Ogre::RaySceneQueryListener
{
public:
    // Movable objects are ignored; returning true lets the query go on to the world fragments.
    bool queryResult(Ogre::MovableObject*, Ogre::Real) override { return true; }

    bool queryResult(Ogre::SceneQuery::WorldFragment* fragment, Ogre::Real) override
    {
        point = fragment->singleIntersection;
        found = true;
        // Returning false ends the query at the first fragment.
        return false;
    }

    bool found = false;
    Ogre::Vector3 point;
};

/// Where the ray starts: 5000, or above the highest point of our terrain.
Ogre::Real rayStart(const Ogre::SceneManager& scene)
{
    const TerrainSceneManager* terrainScene = dynamic_cast<const TerrainSceneManager*>(&scene);
    const HeightGrid* grid = terrainScene ? terrainScene->getHeightGrid() : nullptr;
    if (!grid || grid->getMaxHeight() < queryHeight)
        return queryHeight;
    // One unit above the highest point, so the ray starts above every point of the terrain.
    return grid->getMaxHeight() + 1.0f;
}
}

bool queryTerrainHeight(Ogre::SceneManager& scene, Ogre::Real x, Ogre::Real& y, Ogre::Real z)
{
    const auto destroy = [&scene](Ogre::RaySceneQuery* query) { scene.destroyQuery(query); };
    // The deleter hands the query back to the scene that created it on every way out, an exception
    // included.
    const std::unique_ptr<Ogre::RaySceneQuery, decltype(destroy)> query(
        scene.createRayQuery(Ogre::Ray(Ogre::Vector3(x, rayStart(scene), z), Ogre::Vector3::NEGATIVE_UNIT_Y),
                             0xFFFFFFFF),
        destroy);
    query->setQueryTypeMask(Ogre::SceneManager::WORLD_GEOMETRY_TYPE_MASK);
    FirstFragment first;
    query->execute(&first);
    if (first.found)
        y = first.point.y;
    return first.found;
}
