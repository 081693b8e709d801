#include "roadnet/graph/RoadCrossings.h"

#include "roadnet/geometry/WorkMeter.h"
#include "roadnet/graph/NodeInterface.h"
#include "roadnet/memory/KeepsStorage.h"

#include <algorithm>

namespace
{
using Edge = RoadGraph::Edge;
using Vertex = RoadGraph::Vertex;
using Ogre::Real;
using Ogre::Vector2;

/// Room for this many roads always stays in the crossing check's list.
const std::size_t keptRoads = 4096;

Vector2 crossingGround(const RoadGraph& graph, Vertex v)
{
    return graph[v]->getPosition2D();
}

RoadSlot slotOfRoad(const RoadGraph& graph, const Edge& edge)
{
    return &graph[edge];
}

bool endsAt(const RoadGraph& graph, const Edge& edge, Vertex v)
{
    return v != RoadGraph::null_vertex() && (boost::source(edge, graph) == v || boost::target(edge, graph) == v);
}
} // namespace

bool segmentsMeet(const Vector2& p, const Vector2& q, const Vector2& a, const Vector2& b)
{
    const Vector2 d = q - p;
    const Vector2 e = b - a;
    const Vector2 ap = a - p;
    const Real denominator = d.crossProduct(e);
    if (denominator != 0)
    {
        const Real s = ap.crossProduct(e) / denominator;
        const Real u = ap.crossProduct(d) / denominator;
        return 0 <= s && s <= 1 && 0 <= u && u <= 1;
    }
    // Parallel: they meet only when they lie on one line and overlap.
    const Real lengthSquared = d.squaredLength();
    if (lengthSquared == 0 || ap.crossProduct(d) != 0)
        return false;
    const Real ta = ap.dotProduct(d) / lengthSquared;
    const Real tb = (b - p).dotProduct(d) / lengthSquared;
    return std::max(ta, tb) > 0 && std::min(ta, tb) < 1;
}

bool newRoadCrosses(const RoadGraph& graph, Vertex from, Vertex endVertex, const Vector2& end, RoadSlot ending,
    const std::vector<NearbyRoad>& roads)
{
    const Vector2 start = crossingGround(graph, from);
    for (const NearbyRoad& road : roads)
    {
        if (slotOfRoad(graph, road.edge) == ending || endsAt(graph, road.edge, from)
            || endsAt(graph, road.edge, endVertex))
            continue;
        if (segmentsMeet(start, end, road.a, road.b))
            return true;
    }
    return false;
}

std::unordered_set<RoadSlot> crossingRoads(const RoadGraph& graph)
{
    std::unordered_set<RoadSlot> crossing;
    crossingRoads(graph, nullptr, crossing);
    return crossing;
}

bool crossingRoads(const RoadGraph& graph, WorkMeter* meter, std::unordered_set<RoadSlot>& crossing)
{
    // The roads as the grid keeps them, which leaves the nodes out of the
    // loop; the order of the tests does not show in the set. The list is
    // kept from call to call (a large cell's was paged in afresh each time),
    // as long as the graphs fill an eighth of it.
    thread_local std::vector<NearbyRoad> roads;
    if (!keepsStorage(roads.capacity(), boost::num_edges(graph), keptRoads))
        std::vector<NearbyRoad>().swap(roads);
    roads.clear();
    RoadGraph::collectRoads(graph, roads);
    std::vector<NearbyRoad> nearby;
    for (const NearbyRoad& road : roads)
    {
        const Vertex u = boost::source(road.edge, graph);
        const Vertex v = boost::target(road.edge, graph);
        nearby.clear();
        std::size_t visited = 0;
        RoadGraph::collectNearbyRoads(graph, road.a, road.b, 0, nearby, &visited);
        if (meter != nullptr && !meter->take(visited))
            return false;
        for (const NearbyRoad& other : nearby)
        {
            if (endsAt(graph, other.edge, u) || endsAt(graph, other.edge, v))
                continue;
            if (segmentsMeet(road.a, road.b, other.a, other.b))
            {
                crossing.insert(slotOfRoad(graph, road.edge));
                crossing.insert(slotOfRoad(graph, other.edge));
            }
        }
    }
    return true;
}
