#include "roadnet/graph/RoadGraph.h"

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/RoadCrossings.h"
#include "roadnet/graph/RoadInterface.h"

#include <OgreException.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

unsigned RoadGraph::addCount = 0;

namespace
{
using Vertex = RoadGraph::Vertex;
using Edge = RoadGraph::Edge;
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

const Real largest = std::numeric_limits<Real>::max();
/// Snap radius around the ends of a primary road met by a new road.
const Real primaryEndRadius = 5.0f;

Vector2 position(const RoadGraph& graph, Vertex v)
{
    return graph[v]->getPosition2D();
}

Real squared(Real x)
{
    return x * x;
}

/// Where a segment from p along d meets the line of a road from a along e:
/// p + s d = a + u e. parallel when d x e is zero, s and u unset then.
struct SegmentRoadParameters
{
    SegmentRoadParameters(const Vector2& p, const Vector2& d, const Vector2& a, const Vector2& e)
    {
        const Real denominator = d.crossProduct(e);
        parallel = denominator == 0;
        if (parallel)
            return;
        const Vector2 ap = a - p;
        s = ap.crossProduct(e) / denominator;
        u = ap.crossProduct(d) / denominator;
    }

    /// Both parameters exactly 0: the segment starts at the road's start.
    bool atBothStarts() const { return s == 0 && u == 0; }

    bool parallel;
    Real s = 0;
    Real u = 0;
};

bool isPrimary(const RoadGraph& graph, const Edge& edge)
{
    const RoadInterface* road = graph[edge];
    return road != nullptr && road->asPrimary() != nullptr;
}

bool touches(const RoadGraph& graph, const Edge& edge, Vertex v)
{
    return boost::source(edge, graph) == v || boost::target(edge, graph) == v;
}

/// Neighbour number index of v in its out-edge order, or null_vertex().
Vertex adjacent(const RoadGraph& graph, Vertex v, std::size_t index)
{
    if (boost::out_degree(v, graph) <= index)
        return RoadGraph::null_vertex();
    return *std::next(boost::adjacent_vertices(v, graph).first, index);
}

/// Puts v among the vertices from index first on, which are in insertion
/// order and each once, unless it is there already. Ends of roads come
/// mostly in insertion order, so v mostly goes last.
void insertInInsertionOrder(std::vector<NearbyVertex>& vertices, std::size_t first, const NearbyVertex& v)
{
    std::size_t i = vertices.size();
    while (i > first && vertices[i - 1].number > v.number)
        --i;
    // Equal numbers are the same vertex.
    if (i > first && vertices[i - 1].number == v.number)
        return;
    vertices.push_back(v);
    for (std::size_t j = vertices.size() - 1; j > i; --j)
        vertices[j] = vertices[j - 1];
    vertices[i] = v;
}

/// The box of a segment a-b grown by a radius on both axes, and the roads
/// whose own boxes meet it.
class NearbyBox
{
public:
    NearbyBox(const Vector2& a, const Vector2& b, Real radius)
        : centre((a + b) / 2)
        , halfExtents((std::abs(b.x - a.x) / 2) + radius, (std::abs(b.y - a.y) / 2) + radius)
    {
    }

    Vector2 low() const { return centre - halfExtents; }
    Vector2 high() const { return centre + halfExtents; }
    bool contains(const Vector2& p) const
    {
        return std::abs(p.x - centre.x) <= halfExtents.x && std::abs(p.y - centre.y) <= halfExtents.y;
    }

    /// Sorts the roads whose boxes meet this one, in edge-list order, into
    /// secondary and primary roads, and appends their end vertices of each
    /// kind in insertion order: from candidates, the grid's answer, or else
    /// from every road of graph.
    void sort(const RoadGraph& graph, const std::vector<NearbyRoad>* candidates,
        std::vector<NearbyRoad>& secondaryRoads, std::vector<NearbyRoad>& primaryRoads,
        std::vector<NearbyVertex>& secondaryVertices, std::vector<NearbyVertex>& primaryVertices) const
    {
        const std::size_t expectedRoads = 256;
        secondaryRoads.reserve(expectedRoads);
        primaryRoads.reserve(expectedRoads);
        const std::size_t firstSecondary = secondaryVertices.size();
        const std::size_t firstPrimary = primaryVertices.size();
        forEachMeeting(graph, candidates, [&](const NearbyRoad& road) {
            (road.primary ? primaryRoads : secondaryRoads).push_back(road);
            std::vector<NearbyVertex>& ends = road.primary ? primaryVertices : secondaryVertices;
            const std::size_t first = road.primary ? firstPrimary : firstSecondary;
            insertInInsertionOrder(ends, first, {boost::source(road.edge, graph), road.sourceNumber, road.a});
            insertInInsertionOrder(ends, first, {boost::target(road.edge, graph), road.targetNumber, road.b});
        });
    }

    /// Calls f with each road whose box meets this one, in edge-list order:
    /// from candidates, the grid's answer, or else from every road of graph.
    template <class F>
    void forEachMeeting(const RoadGraph& graph, const std::vector<NearbyRoad>* candidates, F f) const
    {
        if (candidates != nullptr)
        {
            for (const NearbyRoad& road : *candidates)
                if (meets(road.a, road.b))
                    f(road);
            return;
        }
        for (const Edge& edge : boost::make_iterator_range(boost::edges(graph)))
            if (meets(position(graph, boost::source(edge, graph)), position(graph, boost::target(edge, graph))))
                f(NearbyRoad::of(graph, edge));
    }

private:
    /// Whether the box of the road from roadA to roadB meets this one.
    bool meets(const Vector2& roadA, const Vector2& roadB) const
    {
        const Vector2 roadCentre = (roadA + roadB) / 2;
        const Vector2 roadHalfExtents(std::abs(roadB.x - roadA.x) / 2, std::abs(roadB.y - roadA.y) / 2);
        // Written as "not apart" so that a NaN anywhere keeps the road, as a
        // scan of every road always did.
        return !(std::abs(roadCentre.x - centre.x) > roadHalfExtents.x + halfExtents.x
            || std::abs(roadCentre.y - centre.y) > roadHalfExtents.y + halfExtents.y);
    }

    Vector2 centre;
    Vector2 halfExtents;
};

/// Where point q lies relative to the segment from p along d: t is the
/// fraction along the segment of its foot point, and |s| times the segment's
/// length its distance from the segment's line.
struct PointSegmentParameters
{
    PointSegmentParameters(const Vector2& p, const Vector2& d, Real lengthSquared, const Vector2& q)
        : t(d.dotProduct(q - p) / lengthSquared)
        , s((d.y * (q.x - p.x) - d.x * (q.y - p.y)) / lengthSquared)
    {
    }

    Real t;
    Real s;
};
}

RoadGraph::Vertex boost::add_vertex(NodeInterface* node, RoadGraph& graph)
{
    return add_vertex(RoadVertexProperty(InsertionNumber(), node), static_cast<RoadGraphBase&>(graph));
}

RoadGraph::RoadGraph(const RoadGraph& other) : RoadGraphBase()
{
    *this = other;
}

RoadGraph& RoadGraph::operator=(const RoadGraph& other)
{
    if (this == &other)
        return *this;
    clear();
    std::unordered_map<Vertex, Vertex> copies;
    copies.reserve(boost::num_vertices(other));
    for (Vertex v : boost::make_iterator_range(boost::vertices(other)))
        copies.emplace(v, boost::add_vertex(other[v], *this));
    for (const Edge& e : boost::make_iterator_range(boost::edges(other)))
        boost::add_edge(copies.at(boost::source(e, other)), copies.at(boost::target(e, other)),
            other[e], *this);
    return *this;
}

bool RoadGraph::addRoad(RoadGraph& graph, Vertex u, Vertex v, RoadInterface* road, Edge& out)
{
    ++addCount;
    const auto added = boost::add_edge(u, v, road, graph);
    out = added.first;
    if (!added.second)
        return false;
    graph[u]->onAddRoad();
    graph[v]->onAddRoad();
    return true;
}

bool RoadGraph::addEdge(RoadGraph& graph, Vertex u, Vertex v, Edge& out)
{
    ++addCount;
    const auto added = boost::add_edge(u, v, nullptr, graph);
    out = added.first;
    return added.second;
}

void RoadGraph::removeRoad(RoadGraph& graph, Vertex u, Vertex v)
{
    if (!hasRoad(graph, u, v))
        return;
    boost::remove_edge(u, v, graph);
    graph[u]->onRemoveRoad();
    graph[v]->onRemoveRoad();
}

void RoadGraph::removeEdge(RoadGraph& graph, const Edge& edge)
{
    removeRoad(graph, boost::source(edge, graph), boost::target(edge, graph));
}

bool RoadGraph::hasRoad(const RoadGraph& graph, Vertex u, Vertex v)
{
    Edge edge;
    return findRoad(graph, u, v, edge);
}

bool RoadGraph::findRoad(const RoadGraph& graph, Vertex u, Vertex v, Edge& out)
{
    // A vertex has few roads: comparing their targets' handles one by one
    // reads less memory than the search of the ordered set, whose every
    // comparison reads a neighbour's insertion number.
    for (const Edge& edge : boost::make_iterator_range(boost::out_edges(u, graph)))
        if (boost::target(edge, graph) == v)
        {
            out = edge;
            return true;
        }
    return false;
}

RoadGraph::Edge RoadGraph::getRoad(const RoadGraph& graph, Vertex u, Vertex v)
{
    Edge edge;
    if (!findRoad(graph, u, v, edge))
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Edge not found", "RoadGraph::getRoad");
    return edge;
}

RoadGraph::Vertex RoadGraph::getFirstAdjacent(const RoadGraph& graph, Vertex v)
{
    return adjacent(graph, v, 0);
}

RoadGraph::Vertex RoadGraph::getSecondAdjacent(const RoadGraph& graph, Vertex v)
{
    return adjacent(graph, v, 1);
}

bool RoadGraph::findNearestNode(const RoadGraph& graph, const Vector2& p,
    const Real& maxDistanceSquared, Vertex& out)
{
    Real best = maxDistanceSquared;
    bool found = false;
    for (Vertex v : boost::make_iterator_range(boost::vertices(graph)))
    {
        const Real distanceSquared = position(graph, v).squaredDistance(p);
        if (distanceSquared < best)
        {
            best = distanceSquared;
            out = v;
            found = true;
        }
    }
    return found;
}

bool RoadGraph::snapToRoad(const RoadGraph& graph, Vertex v, Real radius, Vector2& point, Edge& out)
{
    const Vector2 p = position(graph, v);
    Real best = largest;
    for (const Edge& edge : boost::make_iterator_range(boost::edges(graph)))
    {
        const Vector2 a = position(graph, boost::source(edge, graph));
        const Vector2 b = position(graph, boost::target(edge, graph));
        const Vector2 e = b - a;
        const Real lengthSquared = e.squaredLength();
        const Real t = e.dotProduct(p - a) / lengthSquared;
        if (0 <= t && t <= 1)
        {
            const Real distance = std::abs((p - a).crossProduct(e)) / std::sqrt(lengthSquared);
            if (distance < radius && squared(distance) < best)
            {
                best = squared(distance);
                point = a + t * e;
                out = edge;
            }
        }
        else if (t > 1 || t < 0)
        {
            const Vector2 end = t > 1 ? b : a;
            const Real distanceSquared = p.squaredDistance(end);
            if (distanceSquared < squared(radius) && distanceSquared < best)
            {
                best = distanceSquared;
                point = end;
                out = edge;
            }
        }
    }
    return best < largest;
}

bool RoadGraph::findSegmentSnap(const RoadGraph& graph, const std::vector<Vertex>& excluded,
    const Vector2& end, Real radius, Vector2& point, Edge& out)
{
    if (excluded.empty())
        return false;
    const Vector2 start = position(graph, excluded.front());
    const Vector2 d = end - start;
    const Real lengthSquared = d.squaredLength();
    const Real length = std::sqrt(lengthSquared);
    Real best = largest;
    const auto isExcluded = [&excluded](Vertex v) {
        return std::find(excluded.begin(), excluded.end(), v) != excluded.end();
    };
    for (const Edge& edge : boost::make_iterator_range(boost::edges(graph)))
    {
        if (isExcluded(boost::source(edge, graph)) || isExcluded(boost::target(edge, graph)))
            continue;
        const Vector2 a = position(graph, boost::source(edge, graph));
        const Vector2 b = position(graph, boost::target(edge, graph));
        const Vector2 e = b - a;

        // The segment ends next to the road.
        if (best > 1)
        {
            const Real t = (end - a).dotProduct(e) / e.squaredLength();
            if (0 <= t && t <= 1
                && std::abs((end - a).crossProduct(e)) / e.length() < radius)
            {
                const Vector2 foot = a + t * e;
                const Real k = start.distance(foot) / length;
                if (k < best)
                {
                    best = k;
                    point = foot;
                    out = edge;
                }
            }
        }

        // An end of the road lies next to the segment.
        const PointSegmentParameters atA(start, d, lengthSquared, a);
        const PointSegmentParameters atB(start, d, lengthSquared, b);
        for (const auto& [roadEnd, at] : {std::pair(a, atA), std::pair(b, atB)})
        {
            if (0 <= at.t && at.t < best && at.t <= 1 && std::abs(at.s) * length < radius)
            {
                best = at.t;
                point = roadEnd;
                out = edge;
            }
        }

        // The segment crosses the road.
        if (atA.s == atB.s || (atA.t > best && atB.t > best))
            continue;
        const SegmentRoadParameters crossing(start, d, a, e);
        if (crossing.parallel || crossing.atBothStarts())
            continue;
        if (0 <= crossing.u && crossing.u <= 1 && 0 <= crossing.s && crossing.s < best
            && crossing.s <= 1)
        {
            best = crossing.s;
            point = start + crossing.s * d;
            out = edge;
        }
    }
    return best < largest;
}

bool RoadGraph::snapSegment(const RoadGraph& graph, Vertex u, Vertex v, Real radius,
    Vector2& point, Edge& out)
{
    return findSegmentSnap(graph, {u, v}, position(graph, v), radius, point, out);
}

bool RoadGraph::hasCrossing(const RoadGraph& graph, Vertex u, Vertex v)
{
    const Vector2 p = position(graph, u);
    const Vector2 d = position(graph, v) - p;
    for (const Edge& edge : boost::make_iterator_range(boost::edges(graph)))
    {
        if (touches(graph, edge, u) || touches(graph, edge, v))
            continue;
        const Vector2 a = position(graph, boost::source(edge, graph));
        const Vector2 b = position(graph, boost::target(edge, graph));
        const SegmentRoadParameters crossing(p, d, a, b - a);
        if (crossing.parallel || crossing.atBothStarts())
            continue;
        if (0 <= crossing.s && crossing.s <= 1 && 0 <= crossing.u && crossing.u <= 1)
            return true;
    }
    return false;
}

int RoadGraph::snapNewRoad(const RoadGraph& graph, Vertex from, const Vector2& target,
    Real snapRadius, Vector3& point, Vertex& node, Edge& road, std::size_t* visited)
{
    const Vector2 start = position(graph, from);
    // Kept from query to query: growth makes thousands of them.
    thread_local std::vector<NearbyRoad> secondaryRoads, primaryRoads;
    thread_local std::vector<NearbyVertex> secondaryVertices, primaryVertices;
    secondaryRoads.clear();
    primaryRoads.clear();
    secondaryVertices.clear();
    primaryVertices.clear();
    collectNearby(graph, start, target, snapRadius, secondaryRoads, primaryRoads,
        secondaryVertices, primaryVertices, visited);
    const NearbyBox box(start, target, snapRadius);

    // Whether the road from `from` to end (the node endVertex, or a point on
    // the road ending) would cross another road.
    const auto crosses = [&](Vertex endVertex, const Vector2& end, const Edge* ending) {
        const RoadSlot endingSlot = ending ? &graph[*ending] : nullptr;
        if (box.contains(end))
            return newRoadCrosses(graph, from, endVertex, end, endingSlot, secondaryRoads)
                || newRoadCrosses(graph, from, endVertex, end, endingSlot, primaryRoads);
        // An end snapped beyond the box: the roads near the new road itself.
        thread_local std::vector<NearbyRoad> beyond;
        beyond.clear();
        collectNearbyRoads(graph, start, end, 0, beyond, visited);
        return newRoadCrosses(graph, from, endVertex, end, endingSlot, beyond);
    };
    const auto reaches = [&](Vertex v) { return !crosses(v, position(graph, v), nullptr); };

    Real limit = 1.0f;
    const Real length = start.distance(target);

    Vertex found;
    if (findNodeInCorridor(graph, from, target, snapRadius, secondaryVertices, limit, found))
    {
        if (reaches(found))
        {
            node = found;
            return SNAP_NODE;
        }
        limit = 1.0f;
    }

    Vertex primaryVertex;
    const bool primaryVertexFound =
        findNodeInCorridor(graph, from, target, snapRadius, primaryVertices, limit, primaryVertex);
    if (primaryVertexFound)
        limit = limit + 0.5f * snapRadius / length;

    // Ends a road met at p on edge: at one of its ends when p is near it and
    // the road there crosses nothing, otherwise at p on the road; SNAP_BLOCKED
    // when that too would cross a road.
    const auto snapOnto = [&](const Vector3& p, const Edge& edge) {
        const Real endRadius = isPrimary(graph, edge) ? primaryEndRadius : snapRadius;
        if (snapToRoadEnd(graph, p, endRadius, edge, found) && reaches(found))
        {
            node = found;
            return SNAP_NODE;
        }
        if (crosses(null_vertex(), Vector2(p.x, p.z), &edge))
            return SNAP_BLOCKED;
        point = p;
        road = edge;
        return SNAP_ROAD;
    };

    // The first crossing of the segment short of within (lowered to it):
    // secondary roads first, a primary one replacing it only when nearer.
    Edge crossed;
    Vector3 crossing;
    const auto findCrossing = [&](Real& within) {
        const bool crossesSecondary =
            findRayCrossing(graph, from, target, secondaryRoads, within, crossed, crossing);
        const bool crossesPrimary =
            findRayCrossing(graph, from, target, primaryRoads, within, crossed, crossing);
        return crossesSecondary || crossesPrimary;
    };
    if (findCrossing(limit))
        return snapOnto(crossing, crossed);

    if (primaryVertexFound)
    {
        if (reaches(primaryVertex))
        {
            node = primaryVertex;
            return SNAP_NODE;
        }
        // The primary vertex cut the search for a crossing short; refused, it
        // leaves the rest of the segment to search.
        Real whole = 1.0f;
        if (limit < whole && findCrossing(whole))
            return snapOnto(crossing, crossed);
    }

    Real distance = snapRadius;
    Edge nearest;
    Vector3 foot;
    findNearestRoad(graph, target, secondaryRoads, distance, nearest, foot);
    findNearestRoad(graph, target, primaryRoads, distance, nearest, foot);
    if (distance < snapRadius)
    {
        const int onto = snapOnto(foot, nearest);
        if (onto != SNAP_BLOCKED)
            return onto;
    }
    return crosses(null_vertex(), target, nullptr) ? SNAP_BLOCKED : SNAP_FREE;
}

void RoadGraph::collectNearby(const RoadGraph& graph, const Vector2& a, const Vector2& b,
    Real radius, std::vector<NearbyRoad>& secondaryRoads, std::vector<NearbyRoad>& primaryRoads,
    std::vector<NearbyVertex>& secondaryVertices, std::vector<NearbyVertex>& primaryVertices,
    std::size_t* visited)
{
    const NearbyBox box(a, b, radius);
    box.sort(graph, gridCandidates(graph, box.low(), box.high(), visited), secondaryRoads, primaryRoads,
        secondaryVertices, primaryVertices);
}

void RoadGraph::collectNearbyRoads(const RoadGraph& graph, const Vector2& a, const Vector2& b,
    Real radius, std::vector<NearbyRoad>& roads, std::size_t* visited)
{
    const NearbyBox box(a, b, radius);
    box.forEachMeeting(graph, gridCandidates(graph, box.low(), box.high(), visited),
        [&roads](const NearbyRoad& road) { roads.push_back(road); });
}

void RoadGraph::collectRoads(const RoadGraph& graph, std::vector<NearbyRoad>& roads)
{
    if (graph.m_edges.roadGrid().roads(graph, roads))
        return;
    for (const Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        roads.push_back(NearbyRoad::of(graph, edge));
}

void RoadGraph::restRoadGrid(const RoadGraph& graph)
{
    graph.m_edges.roadGrid().clear();
}

const std::vector<NearbyRoad>* RoadGraph::gridCandidates(const RoadGraph& graph, const Vector2& low,
    const Vector2& high, std::size_t* visited)
{
    thread_local std::vector<NearbyRoad> candidates;
    candidates.clear();
    // The graph library keeps the list of all edges in m_edges.
    if (graph.m_edges.roadGrid().candidates(graph, low, high, candidates, visited))
        return &candidates;
    // The caller scans every road.
    if (visited != nullptr)
        *visited += boost::num_edges(graph);
    return nullptr;
}

void RoadGraph::scanNearby(const RoadGraph& graph, const Vector2& a, const Vector2& b, Real radius,
    std::vector<NearbyRoad>& secondaryRoads, std::vector<NearbyRoad>& primaryRoads,
    std::vector<NearbyVertex>& secondaryVertices, std::vector<NearbyVertex>& primaryVertices)
{
    NearbyBox(a, b, radius).sort(graph, nullptr, secondaryRoads, primaryRoads, secondaryVertices,
        primaryVertices);
}

bool RoadGraph::findNodeInCorridor(const RoadGraph& graph, Vertex from, const Vector2& target,
    Real radius, const std::vector<NearbyVertex>& vertices, Real& limit, Vertex& out)
{
    const Vector2 start = position(graph, from);
    const Vector2 d = target - start;
    const Real lengthSquared = d.squaredLength();
    const Real length = std::sqrt(lengthSquared);
    const Real cap = limit + radius / length;
    Real bestEnd = squared(radius);
    bool found = false;
    for (const NearbyVertex& v : vertices)
    {
        const Vector2& p = v.position;
        const PointSegmentParameters at(start, d, lengthSquared, p);
        const Real t = at.t;
        if (t < 0)
            continue;
        if (t <= limit)
        {
            if (std::abs(at.s) * length < radius && v.vertex != from)
            {
                limit = t;
                out = v.vertex;
                found = true;
            }
        }
        else if (t < cap && limit == 1.0f)
        {
            const Real endDistanceSquared = p.squaredDistance(target);
            if (endDistanceSquared < bestEnd)
            {
                bestEnd = endDistanceSquared;
                out = v.vertex;
                found = true;
            }
        }
    }
    return found;
}

bool RoadGraph::findRayCrossing(const RoadGraph& graph, Vertex from, const Vector2& target,
    const std::vector<NearbyRoad>& roads, Real& limit, Edge& edge, Vector3& point)
{
    const Vector2 start = position(graph, from);
    const Vector2 d = target - start;
    bool found = false;
    for (const NearbyRoad& candidate : roads)
    {
        const Vertex source = boost::source(candidate.edge, graph);
        const Vertex target = boost::target(candidate.edge, graph);
        const Vector2& a = candidate.a;
        const SegmentRoadParameters crossing(start, d, a, candidate.b - a);
        if (crossing.parallel || crossing.atBothStarts())
            continue;
        if (crossing.u < 0 || crossing.u > 1 || crossing.s < 0 || crossing.s >= limit)
            continue;
        if (source == from || target == from)
            continue;
        const Real sourceHeight = graph[source]->getPosition3D().y;
        const Real targetHeight = graph[target]->getPosition3D().y;
        limit = crossing.s;
        edge = candidate.edge;
        point = Vector3(start.x + crossing.s * d.x, sourceHeight + crossing.u * (targetHeight - sourceHeight),
            start.y + crossing.s * d.y);
        found = true;
    }
    return found;
}

bool RoadGraph::findNearestRoad(const RoadGraph& graph, const Vector2& p,
    const std::vector<NearbyRoad>& roads, Real& best, Edge& edge, Vector3& point)
{
    bool found = false;
    for (const NearbyRoad& candidate : roads)
    {
        const Vertex source = boost::source(candidate.edge, graph);
        const Vertex target = boost::target(candidate.edge, graph);
        const Vector2& a = candidate.a;
        const Vector2 e = candidate.b - a;
        const Real lengthSquared = e.squaredLength();
        const Real t = e.dotProduct(p - a) / lengthSquared;
        if (t < 0 || t > 1)
            continue;
        const Real distance = std::abs((p - a).crossProduct(e)) / std::sqrt(lengthSquared);
        if (distance < best)
        {
            const Real sourceHeight = graph[source]->getPosition3D().y;
            const Real targetHeight = graph[target]->getPosition3D().y;
            best = distance;
            edge = candidate.edge;
            point = Vector3(a.x + t * e.x, sourceHeight + t * (targetHeight - sourceHeight), a.y + t * e.y);
            found = true;
        }
    }
    return found;
}

bool RoadGraph::snapToRoadEnd(const RoadGraph& graph, const Vector3& p, Real radius,
    const Edge& edge, Vertex& out)
{
    const Vector2 ground(p.x, p.z);
    const Vertex source = boost::source(edge, graph);
    const Vertex target = boost::target(edge, graph);
    const Real toSource = ground.squaredDistance(position(graph, source));
    const Real toTarget = ground.squaredDistance(position(graph, target));
    const Real radiusSquared = squared(radius);
    if (toTarget <= toSource && toTarget < radiusSquared)
    {
        out = target;
        return true;
    }
    if (toSource < radiusSquared)
    {
        out = source;
        return true;
    }
    return false;
}
