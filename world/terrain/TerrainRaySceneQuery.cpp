/*
 * Answers the terrain scene manager's ray queries, reporting the terrain hit before any movable
 * object.
 */
#include "world/terrain/TerrainRaySceneQuery.h"

#include "world/terrain/HeightGrid.h"
#include "world/terrain/TerrainSceneManager.h"

#include <OgreMovableObject.h>

TerrainRaySceneQuery::TerrainRaySceneQuery(TerrainSceneManager& scene)
    : Ogre::RaySceneQuery(&scene), scene(scene)
{
    mSupportedWorldFragments.insert(WFT_NONE);
    mSupportedWorldFragments.insert(WFT_SINGLE_INTERSECTION);
    // Terrain intersection is on by default; WFT_NONE turns it off.
    mWorldFragmentType = WFT_SINGLE_INTERSECTION;
    fragment.fragmentType = WFT_SINGLE_INTERSECTION;
    fragment.singleIntersection = Ogre::Vector3::ZERO;
    fragment.planes = nullptr;
    fragment.geometry = nullptr;
    fragment.renderOp = nullptr;
}

void TerrainRaySceneQuery::execute(Ogre::RaySceneQueryListener* listener)
{
    const HeightGrid* grid = scene.getHeightGrid();
    const bool wantsTerrain = grid != nullptr && mWorldFragmentType == WFT_SINGLE_INTERSECTION
                              && (mQueryTypeMask & Ogre::SceneManager::WORLD_GEOMETRY_TYPE_MASK) != 0;
    Ogre::Real distance = 0;
    // The hit point goes into the member fragment, so the pointer handed to the listener stays
    // valid while the query lives; a listener returning false ends the query before any movable is
    // visited.
    if (wantsTerrain && grid->intersect(mRay, distance, fragment.singleIntersection)
        && !listener->queryResult(&fragment, distance))
        return;
    scene.visitMovables(mQueryTypeMask, [&](Ogre::MovableObject* object) {
        if ((object->getQueryFlags() & mQueryMask) == 0 || !object->isInScene())
            return true;
        const std::pair<bool, Ogre::Real> hit = mRay.intersects(object->getWorldBoundingBox());
        // Returning the listener's answer passes a false on to visitMovables.
        return !hit.first || listener->queryResult(object, hit.second);
    });
}
