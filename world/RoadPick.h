#pragma once

#include "roadnet/graph/RoadGraph.h"

#include <OgrePrerequisites.h>
#include <OgreRay.h>

#include <vector>

class WorldRoad;

/// The road under a ray, as the 3D view picks it. The query (of the view's
/// scene) is given the ray and run sorted by distance, all results kept; the
/// roads whose surface entity (a movable named "road...", attached to the
/// road's scene node) has a bounding box the ray meets are candidates. A
/// bounding box says little of a long diagonal road, so a candidate counts
/// only when the ray passes within the road's width of its drawn centre line
/// (the plotted segments, in plotGraph) and, where the ray meets the terrain,
/// no farther along the ray than the terrain plus that width (a road behind
/// a hill is not picked). Of those that count, the one whose centre line
/// passes nearest to the ray is the result, the first met along the ray on
/// a tie. Only roads of the list are found (never a preview road); null when
/// none counts.
WorldRoad* pickRoadAlongRay(Ogre::RaySceneQuery& query, const Ogre::Ray& ray, const std::vector<WorldRoad*>& roads,
                            const RoadGraph& plotGraph);
