/*
 * A ray query for the terrain scene manager: it reports the ray's hit on the height grid as a
 * single-intersection world fragment, then runs the default query over movable objects.
 */
#include "world/TerrainRaySceneQuery.h"

#include "world/HeightGrid.h"
#include "world/TerrainSceneManager.h"

TerrainRaySceneQuery::TerrainRaySceneQuery(TerrainSceneManager& scene)
    : Ogre::DefaultRaySceneQuery(&scene), scene(scene)
{
    // Only single intersections are offered, and the fragment's other members are null because
    // execute fills in only its point.
    mSupportedWorldFragments.insert(WFT_SINGLE_INTERSECTION);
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
    // If the listener returns false for the terrain hit, movable objects are not queried. With no
    // grid, another fragment type or a mask without world geometry, only the default query runs.
    if (wantsTerrain && grid->intersect(mRay, distance, fragment.singleIntersection)
        && !listener->queryResult(&fragment, distance))
        return;
    Ogre::DefaultRaySceneQuery::execute(listener);
}
