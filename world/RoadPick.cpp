/*
 * Picks the road a ray points at. A distance-sorted ray scene query notes the nearest terrain hit
 * and gathers the listed roads whose surface movables were hit. Each candidate is then measured
 * against the ray along its drawn centre line, and the nearest one within its width that is not
 * hidden beyond the terrain wins.
 */
#include "world/RoadPick.h"

#include "roadnet/graph/NodeInterface.h"
#include "world/WorldRoad.h"

#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneQuery.h>

#include <algorithm>
#include <limits>

namespace
{
using Ogre::Real;
using Ogre::Vector3;

/// The closest approach of a ray and a segment: the distance between them
/// and how far along the ray it lies.
struct Approach
{
    Real distance;
    Real along;
};

Real clampUnit(Real t)
{
    return std::min(std::max(t, Real(0)), Real(1));
}

Approach closestApproach(const Ogre::Ray& ray, const Vector3& p0, const Vector3& p1)
{
    // s and t parametrise the ray and the segment. Example: segment (0,0,0)-(10,0,0) and a ray
    // from (20,5,0) along (0,-1,0) give s=5, t=2. Clamping gives t=1 and recomputes s=5, so the
    // distance is 10 and along is 5.
    const Vector3 u = ray.getDirection();
    const Vector3 v = p1 - p0;
    const Vector3 w = ray.getOrigin() - p0;
    const Real a = u.dotProduct(u);
    const Real b = u.dotProduct(v);
    const Real c = v.dotProduct(v);
    const Real d = u.dotProduct(w);
    const Real e = v.dotProduct(w);
    const Real denominator = a * c - b * b;
    // Along the ray s (at least 0), along the segment t (0 to 1).
    Real s = 0;
    Real t = 0;
    // A small denominator relative to a*c means the ray and the segment are nearly parallel, and a
    // zero c means a point segment; both skip the unconstrained solution.
    if (c > 0 && denominator > 1e-6f * a * c)
    {
        s = (b * e - c * d) / denominator;
        t = (a * e - b * d) / denominator;
    }
    if (s < 0 || t < 0 || t > 1)
    {
        // When s<0, t comes from projecting the ray's origin onto the segment. The method then
        // finds s for that t, clamped at 0, and refines t once for that s.
        t = c > 0 ? clampUnit(s < 0 ? e / c : t) : 0;
        s = std::max(Real(0), (b * t - d) / a);
        t = c > 0 ? clampUnit((e + s * b) / c) : 0;
    }
    // along is measured in lengths of the ray's direction vector.
    return Approach{(w + s * u - t * v).length(), s};
}

/// The closest approach of the ray and the road's drawn centre line.
Approach closestApproach(const Ogre::Ray& ray, WorldRoad& road, const RoadGraph& plotGraph)
{
    // A road with no segments keeps the maximum distance and is never picked.
    Approach best{std::numeric_limits<Real>::max(), 0};
    for (const RoadGraph::Edge& segment : road.getSegments())
    {
        const Approach approach = closestApproach(ray, plotGraph[boost::source(segment, plotGraph)]->getPosition3D(),
                                                  plotGraph[boost::target(segment, plotGraph)]->getPosition3D());
        if (approach.distance < best.distance)
            best = approach;
    }
    return best;
}

/// The listed road whose surface the movable is, or null.
WorldRoad* roadOf(const Ogre::MovableObject& movable, const std::vector<WorldRoad*>& roads)
{
    // Only movables whose names begin with "road" count; the road is matched through the scene
    // node it is attached to.
    if (movable.getName().compare(0, 4, "road") != 0)
        return nullptr;
    const Ogre::SceneNode* node = movable.getParentSceneNode();
    const auto found = std::find_if(roads.begin(), roads.end(),
                                    [node](const WorldRoad* road) { return road->getSceneNode() == node; });
    return found == roads.end() ? nullptr : *found;
}
}

WorldRoad* pickRoadAlongRay(Ogre::RaySceneQuery& query, const Ogre::Ray& ray, const std::vector<WorldRoad*>& roads,
                            const RoadGraph& plotGraph)
{
    query.setRay(ray);
    query.setQueryTypeMask(0xFFFFFFFF);
    query.setSortByDistance(true);
    const Ogre::RaySceneQueryResult& result = query.execute();

    Real terrain = std::numeric_limits<Real>::max();
    std::vector<WorldRoad*> candidates;
    for (const Ogre::RaySceneQueryResultEntry& entry : result)
    {
        // World-geometry hits stand for the terrain; the nearest of them bounds how far along the
        // ray a road can be.
        if (entry.worldFragment)
            terrain = std::min(terrain, entry.distance);
        WorldRoad* road = entry.movable ? roadOf(*entry.movable, roads) : nullptr;
        // A road hit by several movables is measured only once.
        if (road && std::find(candidates.begin(), candidates.end(), road) == candidates.end())
            candidates.push_back(road);
    }

    WorldRoad* picked = nullptr;
    Real nearest = std::numeric_limits<Real>::max();
    for (WorldRoad* road : candidates)
    {
        const Approach approach = closestApproach(ray, *road, plotGraph);
        const Real width = road->getWidth();
        // The centre line must pass within the road's width of the ray and no farther along than
        // the terrain plus that width, so roads hidden behind the ground are skipped.
        if (approach.distance <= width && approach.along <= terrain + width && approach.distance < nearest)
        {
            picked = road;
            nearest = approach.distance;
        }
    }
    return picked;
}
