// Where a road being drawn should end, and whether a plotted road crosses
// another.
#include "world/WorldRoad.h"

#include "roadnet/graph/EdgesInBox.h"
#include "world/WorldNode.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

SnapResult WorldRoad::snap(Ogre::Real distance, Ogre::Vector2& pos, WorldNode*& node, WorldRoad*& road)
{
    // Searching the last segment would meet every road at the target
    // junction: it is left out, and the road ends at its target instead.
    Ogre::Real radius = distance;
    if (segments.size() >= 2)
    {
        for (size_t i = 0; i + 1 < segments.size(); ++i)
        {
            const RoadGraph::Edge& s = segments[i];
            const Ogre::Real length = (*plotGraph)[boost::source(s, *plotGraph)]->getPosition2D().distance(
                (*plotGraph)[boost::target(s, *plotGraph)]->getPosition2D());
            radius = std::min(radius, length / 2);
        }
    }

    bool found = false;
    RoadGraph::Edge met;
    for (size_t i = 0; i + 1 < segments.size() && !found; ++i)
        found = RoadGraph::snapSegment(*plotGraph, boost::source(segments[i], *plotGraph),
                                       boost::target(segments[i], *plotGraph), radius, pos, met);
    const Ogre::Vector2 target = getDstNode()->getPosition2D();
    if (!found)
        pos = target;

    const Ogre::Vector2 reached = pos;
    const Ogre::Real limit = distance * distance;
    Ogre::Real best = std::numeric_limits<Ogre::Real>::max();
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(*roadGraph)))
    {
        WorldNode* junction = dynamic_cast<WorldNode*>((*roadGraph)[v]);
        if (!junction)
            continue;
        const Ogre::Vector2 q = junction->getPosition2D();
        if (q == target)
            continue;
        const Ogre::Real e = q.squaredDistance(reached);
        if (e < limit && e < best)
        {
            best = e;
            node = junction;
            pos = q;
        }
    }
    if (best < std::numeric_limits<Ogre::Real>::max())
        return SNAP_NODE;
    if (!found)
        return SNAP_FREE;
    road = dynamic_cast<WorldRoad*>((*plotGraph)[met]);
    return SNAP_ROAD;
}

bool WorldRoad::hasIntersection() const
{
    if (segments.empty())
        return false;
    // Only segments near the road can cross it: the test runs on those alone.
    std::unordered_map<RoadGraph::Vertex, RoadGraph::Vertex> copies;
    const RoadGraph nearby = edgesInBox(*plotGraph, GroundBox::around(*plotGraph, segments), copies);
    for (const RoadGraph::Edge& s : segments)
        if (RoadGraph::hasCrossing(nearby, copies.at(boost::source(s, *plotGraph)),
                                   copies.at(boost::target(s, *plotGraph))))
            return true;
    return false;
}
