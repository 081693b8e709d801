// Secondary road growth of a cell: seeds on the boundary roads, then
// breadth-first growth of segments that end in free space, join a road they
// cross or a node they reach.
#include "roadnet/cell/WorldCell.h"

#include "roadnet/cell/CellBudget.h"
#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/RoadLengthGreater.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/SimpleNode.h"
#include "roadnet/graph/SimpleRoad.h"

#include <OgreMath.h>
#include <OgreStringConverter.h>

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cmath>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

// Both coordinates must be finite; seedFrom, growFrom and growSegment drop any target or start
// that fails this before it reaches the graph or a snap query.
bool isFinite(const Vector2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// d turned counter-clockwise by angle (sine and cosine in double
/// precision), normalised.
Vector2 turned(const Vector2& d, Real angle)
{
    // Sine and cosine are taken in double and the result is cast back to Real and normalised
    // again, so rounding does not stretch the direction. For example, d = (1, 0) and angle = π/2
    // give (0, 1).
    const double c = std::cos(double(angle));
    const double s = std::sin(double(angle));
    return normalised(Vector2(Real(d.x * c - d.y * s), Real(d.x * s + d.y * c)));
}

/// The lengths and angles every grown node uses.
struct GrowthConstants
{
    // step splits the full turn evenly among degree arms, and spread is the width of the random
    // window around each arm. lengthBase is set so that lengths lie in a window of width
    // lengthRange centred on segmentSize. For example, with degree 4, degreeDeviance 0.2,
    // segmentSize 10 and segmentDeviance 0.4, step is π/2, spread is π/10, lengthRange is 4 and
    // lengthBase is 8.
    explicit GrowthConstants(const CellGenParams& params)
        : step(Ogre::Math::TWO_PI / Real(params.degree))
        , spread(step * params.degreeDeviance)
        , lengthRange(params.segmentSize * params.segmentDeviance)
        , lengthBase(params.segmentSize - lengthRange / 2)
    {
    }

    Real step;
    Real spread;
    Real lengthRange;
    Real lengthBase;
};
} // namespace

// The queue is worked front to back while growFrom appends at the back, so nodes grow in the order
// they were found. roadCount is shared by every entry, and growFrom ends the whole loop early by
// clearing the queue.
void WorldCell::growRoads(CellRandom& random)
{
    std::string problem;
    if (!genParams.canGenerate(&problem))
    {
        log("Cell " + name + " grows no roads: " + problem);
        return;
    }
    CellBudget budget(name);
    std::deque<GrowthEntry> queue;
    seedGrowth(queue, budget);
    unsigned roadCount = 0;
    while (!queue.empty())
    {
        const GrowthEntry entry = queue.front();
        queue.pop_front();
        growFrom(random, entry, queue, roadCount, budget);
    }
}

void WorldCell::seedGrowth(std::deque<GrowthEntry>& queue, CellBudget& budget)
{
    std::vector<BoundarySeed> seeds;
    for (unsigned i = 0; i < boundaryRoads.size(); ++i)
        if (PrimaryRoadInterface* road = boundaryRoads[i]->asPrimary())
            seeds.emplace_back(i, road);
    std::sort(seeds.begin(), seeds.end(), RoadLengthGreater());
    // A connectivity of 1 or more seeds one road; otherwise half the cycle's node count, for
    // example 3 for a 6-node cycle. The count is capped by the number of primary seeds, and a seed
    // whose snap query the budget refuses is skipped.
    const size_t count = genParams.connectivity >= 1.0f ? 1 : cycle.size() / 2;
    for (size_t k = 0; k < std::min(count, seeds.size()); ++k)
        if (budget.takeSnapQuery())
            seedFrom(seeds[k].first, seeds[k].second, queue, budget);
}

void WorldCell::seedFrom(unsigned index, PrimaryRoadInterface* road, std::deque<GrowthEntry>& queue,
                         CellBudget& budget)
{
    const Vector3 mid = road->getMidPoint();
    const Vector2 m(mid.x, mid.z);
    const Vector2 a = cycle[index]->getPosition2D();
    const Vector2 b = cycle[(index + 1) % cycle.size()]->getPosition2D();
    // The left-hand normal of the boundary edge points inside a cycle that
    // runs counter-clockwise; the other way round it points outside.
    Vector2 dir = normalised(Vector2(-(b.y - a.y), b.x - a.x));
    if (getArea() < 0)
        dir = -dir;
    // The target lies one segment inside the boundary road's midpoint and the start one segment
    // outside it, so the snap from the new node runs back across that road.
    const Vector2 target = m + genParams.segmentSize * dir;
    const Vector2 start = m - genParams.segmentSize * dir;
    if (!isFinite(target) || !isFinite(start) || !isInside(target))
        return;

    SimpleNode* node = createNode(target);
    Vector3 point;
    RoadGraph::Vertex vertex;
    RoadGraph::Edge edge;
    // Only a crossed road or a reached node queues the seed; any other result queues nothing.
    switch (snapGrowth(node, start, budget, point, vertex, edge))
    {
    case RoadGraph::SNAP_ROAD:
    {
        // The crossing node is made and joined first, and only then is the crossed edge split at
        // it.
        SimpleNode* crossing = splitNode(edge, point);
        createRoad(node, crossing);
        splitEdge(edge, crossing);
        queue.emplace_back(node, dir);
        break;
    }
    case RoadGraph::SNAP_NODE:
        // This stops a road from the new node to itself.
        if (graph[vertex] != node)
            createRoad(node, graph[vertex]);
        queue.emplace_back(node, dir);
        break;
    default:
        break;
    }
}

void WorldCell::growFrom(CellRandom& random, const GrowthEntry& entry, std::deque<GrowthEntry>& queue,
                         unsigned& roadCount, CellBudget& budget)
{
    NodeInterface* node = entry.first;
    const unsigned degree = genParams.degree;
    const GrowthConstants constants(genParams);
    boost::container::small_vector<Vector2, 8> directions;
    for (unsigned j = 0; j < degree; ++j)
    {
        // Arm j points j·step from the incoming direction, moved by a random share of spread
        // centred on that angle. For example, with step π/2 and spread π/10, j = 1 and a draw of
        // 0.5 give exactly π/2.
        const Real angle = Real(j) * constants.step - constants.spread / 2 + constants.spread * random.draw();
        directions.push_back(turned(entry.second, angle));
    }

    const bool limited = genParams.roadLimit != 0;
    for (unsigned j = 0; j < degree; ++j)
    {
        // Dropping this draw would shift every later draw and so change every layout made from a
        // seed.
        random.draw(); // advances the generator only
        // Growth stops at roadLimit, unless mcbdebug is set, and always at MAX_GROWN_ROADS.
        // Clearing the queue also ends growRoads.
        if ((limited && !genParams.mcbdebug && roadCount >= genParams.roadLimit)
            || roadCount >= MAX_GROWN_ROADS)
        {
            if (roadCount >= MAX_GROWN_ROADS)
                log("Cell " + name + ": growth stopped at " + std::to_string(MAX_GROWN_ROADS) + " roads.");
            queue.clear();
            return;
        }
        Real length = constants.lengthBase + constants.lengthRange * random.draw();
        // With four arms, arms 1 and 3 are the two near ±step from the incoming direction; their
        // lengths are scaled by aspect.
        if (degree == 4 && (j == 1 || j == 3))
            length *= genParams.aspect;
        const Vector2 target = node->getPosition2D() + length * directions[j];
        if (!isFinite(target))
            continue;
        // One road short of the limit, an extra snap query is run and only its result is logged;
        // the graph is not changed.
        if (limited && roadCount >= genParams.roadLimit - 1 && budget.takeSnapQuery())
        {
            Vector3 point;
            RoadGraph::Vertex vertex;
            RoadGraph::Edge edge;
            log("I got: " + Ogre::StringConverter::toString(snapGrowth(node, target, budget, point, vertex, edge)));
        }
        // Every segment costs a snap query, and once the budget refuses one, all growth ends.
        if (!budget.takeSnapQuery())
        {
            queue.clear();
            return;
        }
        // Only a free end returns a node, and it grows on with directions[0], the arm nearest its
        // incoming direction.
        if (SimpleNode* grown = growSegment(random, node, target, roadCount, budget))
            queue.emplace_back(grown, directions[0]);
    }
}

SimpleNode* WorldCell::growSegment(CellRandom& random, NodeInterface* from, const Vector2& target,
                                   unsigned& roadCount, CellBudget& budget)
{
    if (!isFinite(target))
        return nullptr;
    Vector3 point;
    RoadGraph::Vertex vertex;
    RoadGraph::Edge edge;
    switch (snapGrowth(from, target, budget, point, vertex, edge))
    {
    case RoadGraph::SNAP_FREE:
    {
        // A free end outside the cell is refused like any other.
        if (!isInside(target))
            return nullptr;
        SimpleNode* grown = createNode(target);
        createRoad(from, grown);
        ++roadCount;
        return grown;
    }
    case RoadGraph::SNAP_ROAD:
    {
        // A crossed road is joined only when the draw is at most connectivity; with 0.3, a draw of
        // 0.5 refuses it. Either way the growth ends here.
        if (random.draw() > genParams.connectivity)
            return nullptr;
        SimpleNode* crossing = splitNode(edge, point);
        createRoad(from, crossing);
        ++roadCount;
        splitEdge(edge, crossing);
        return nullptr;
    }
    case RoadGraph::SNAP_NODE:
    {
        NodeInterface* reached = graph[vertex];
        // A node that is the start itself, or is already joined to it, is left alone.
        if (reached == from || RoadGraph::hasRoad(graph, from->vertex, vertex))
            return nullptr;
        if (random.draw() <= genParams.connectivity)
        {
            createRoad(from, reached);
            ++roadCount;
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
}

int WorldCell::snapGrowth(NodeInterface* from, const Vector2& target, CellBudget& budget, Vector3& point,
                          RoadGraph::Vertex& vertex, RoadGraph::Edge& edge) const
{
    std::size_t visited = 0;
    // The visited count is charged to the budget whatever the snap returns.
    const int snapped =
        RoadGraph::snapNewRoad(graph, from->vertex, target, genParams.snapSize, point, vertex, edge, &visited);
    budget.addSnapVisits(visited);
    return snapped;
}

SimpleNode* WorldCell::splitNode(const RoadGraph::Edge& crossed, const Vector3& point)
{
    // On a primary road the node keeps the height along the road; on a
    // secondary one it stands on the terrain.
    if (graph[crossed]->asPrimary())
        return createNode(point);
    return createNode(Vector2(point.x, point.z));
}

// A primary road keeps its object, which is put on both half edges. A secondary road is removed
// through removeRoad and replaced by two new roads through the crossing.
void WorldCell::splitEdge(const RoadGraph::Edge& crossed, SimpleNode* node)
{
    NodeInterface* source = graph[boost::source(crossed, graph)];
    NodeInterface* target = graph[boost::target(crossed, graph)];
    RoadInterface* road = graph[crossed];
    if (road->asPrimary())
    {
        RoadGraph::removeRoad(graph, source->vertex, target->vertex);
        RoadGraph::Edge half;
        RoadGraph::addEdge(graph, source->vertex, node->vertex, half);
        graph[half] = road;
        RoadGraph::addEdge(graph, node->vertex, target->vertex, half);
        graph[half] = road;
        return;
    }
    removeRoad(road);
    createRoad(source, node);
    createRoad(node, target);
}
