// Picking in the 3D view: the terrain, junctions, roads and cells under the
// mouse, through the camera's ray and the view's picking query.
#include "world/WorldFrame.h"

#include "roadnet/cell/WorldCell.h"
#include "world/RoadPick.h"
#include "world/WorldNode.h"

#include <wx/event.h>


// Converts the mouse pixel to viewport coordinates from 0 to 1; x = 400 in a viewport 800 wide
// gives 0.5. Returns false, leaving ray unset, when no document is open or there is no ray query.
bool WorldFrame::mouseRay(const wxMouseEvent& event, Ogre::Ray& ray) const
{
    if (!documentOpen || !rayQuery)
        return false;
    const int width = viewport->getActualWidth();
    const int height = viewport->getActualHeight();
    // A viewport with no size would mean dividing by zero.
    if (width <= 0 || height <= 0)
        return false;
    const float x = float(event.GetX()) * (1.0f / float(width));
    const float y = float(event.GetY()) * (1.0f / float(height));
    ray = camera->getCameraToViewportRay(x, y);
    return true;
}

bool WorldFrame::pickTerrain(const wxMouseEvent& event, Ogre::Vector3& out)
{
    Ogre::Ray ray;
    if (!mouseRay(event, ray))
        return false;
    // Only world geometry is queried, and sorting is off, so the first terrain fragment in the
    // query's result order is the one taken.
    rayQuery->setRay(ray);
    rayQuery->setQueryTypeMask(Ogre::SceneManager::WORLD_GEOMETRY_TYPE_MASK);
    rayQuery->setSortByDistance(false);
    for (const Ogre::RaySceneQueryResultEntry& entry : rayQuery->execute())
    {
        if (entry.worldFragment)
        {
            out = entry.worldFragment->singleIntersection;
            return true;
        }
    }
    return false;
}

// The road graph's nearest-vertex search would find a preview junction: the
// junctions are searched here, in the same order, without them.
bool WorldFrame::pickNode(const wxMouseEvent& event, Ogre::Real maxDistanceSquared, WorldNode*& out)
{
    Ogre::Vector3 point;
    if (!pickTerrain(event, point))
        return false;
    const Ogre::Vector2 ground(point.x, point.z);
    WorldNode* nearest = nullptr;
    // best starts at the limit and the comparison is strict, so a junction exactly at the limit is
    // missed and the earlier of two equally near junctions in nodes wins.
    Ogre::Real best = maxDistanceSquared;
    for (WorldNode* node : nodes)
    {
        const Ogre::Real distance = node->getPosition2D().squaredDistance(ground);
        if (!node->isPreview() && distance < best)
        {
            nearest = node;
            best = distance;
        }
    }
    // out is left untouched whenever nothing is found.
    if (!nearest)
        return false;
    out = nearest;
    return true;
}

bool WorldFrame::pickRoad(const wxMouseEvent& event, WorldRoad*& out)
{
    Ogre::Ray ray;
    if (!mouseRay(event, ray))
        return false;
    // pickRoadAlongRay does the search along the ray through the view's query and the plot graph.
    WorldRoad* road = pickRoadAlongRay(*rayQuery, ray, roads, plotGraph);
    if (!road)
        return false;
    out = road;
    return true;
}

bool WorldFrame::pickCell(const wxMouseEvent& event, WorldCell*& out)
{
    Ogre::Vector3 point;
    if (!pickTerrain(event, point))
        return false;
    const Ogre::Vector2 ground(point.x, point.z);
    // Cells are checked in their list order, so where cells overlap the first one containing the
    // point is picked.
    for (WorldCell* cell : cells)
    {
        if (cell->isInside(ground))
        {
            out = cell;
            return true;
        }
    }
    return false;
}
