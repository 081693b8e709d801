#include "roadnet/graph/CycleExtraction.h"

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadCrossings.h"
#include "roadnet/graph/RoadInterface.h"

#include <OgreLogManager.h>
#include <OgreManualObject.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace
{
using Vertex = RoadGraph::Vertex;
using Edge = RoadGraph::Edge;
using Ogre::Vector2;

Vector2 position(const RoadGraph& graph, Vertex v)
{
    return graph[v]->getPosition2D();
}

/// a.x b.y - a.y b.x
Ogre::Real perpDot(const Vector2& a, const Vector2& b)
{
    return a.crossProduct(b);
}

/// Left of, or straight below: the order in which an extraction takes its
/// start vertices, so that a start vertex has no neighbour left of it or
/// straight below it.
bool comesFirst(const RoadGraph& graph, Vertex a, Vertex b)
{
    const Vector2 pa = position(graph, a);
    const Vector2 pb = position(graph, b);
    return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
}

enum class Turn
{
    Clockwise,
    CounterClockwise
};

/// Whether dAdj turns further than dNext, the direction taken so far, in the
/// given sense relative to dCurr, the direction of arrival.
bool turnsFurther(Turn turn, const Vector2& dCurr, const Vector2& dNext, const Vector2& dAdj)
{
    const bool convex = perpDot(dNext, dCurr) <= 0;
    const Ogre::Real fromCurr = perpDot(dCurr, dAdj);
    const Ogre::Real fromNext = perpDot(dNext, dAdj);
    if (turn == Turn::CounterClockwise)
        return convex ? (fromCurr > 0 && fromNext > 0) : (fromCurr > 0 || fromNext > 0);
    return convex ? (fromCurr < 0 || fromNext < 0) : (fromCurr < 0 && fromNext < 0);
}

/// The neighbour of cur other than prev (null_vertex() considers all) that
/// turns most in the given sense from the arrival direction dCurr.
bool mostTurning(const RoadGraph& graph, Vertex prev, Vertex cur, const Vector2& dCurr, Turn turn,
    Vertex& out)
{
    const Vector2 at = position(graph, cur);
    bool taken = false;
    Vector2 dNext;
    for (Vertex adj : boost::make_iterator_range(boost::adjacent_vertices(cur, graph)))
    {
        if (adj == prev)
            continue;
        const Vector2 dAdj = position(graph, adj) - at;
        if (!taken || turnsFurther(turn, dCurr, dNext, dAdj))
        {
            out = adj;
            dNext = dAdj;
            taken = true;
        }
    }
    return taken;
}

bool mostTurning(const RoadGraph& graph, Vertex prev, Vertex cur, Turn turn, Vertex& out)
{
    return mostTurning(graph, prev, cur, position(graph, cur) - position(graph, prev), turn, out);
}

bool walk(const RoadGraph& graph, Vertex p0, Vertex p1, Turn turn, VertexList& out)
{
    out.assign(1, p1);
    // A closing walk uses every direction of every road at most once.
    const std::size_t maxSteps = 2 * boost::num_edges(graph);
    Vertex prev = p0;
    Vertex cur = p1;
    for (std::size_t step = 0; step < maxSteps; ++step)
    {
        if (boost::out_degree(cur, graph) == 1)
        {
            if (cur == p0 && prev == p1)
                return true;
            out.push_back(prev);
            std::swap(prev, cur);
            continue;
        }
        Vertex next;
        if (!mostTurning(graph, prev, cur, turn, next))
            return false;
        if (cur == p0 && next == p1)
            return true;
        out.push_back(next);
        prev = cur;
        cur = next;
    }
    return false;
}

RoadInterface* roadBetween(const RoadGraph& graph, Vertex u, Vertex v)
{
    Edge edge;
    return RoadGraph::findRoad(graph, u, v, edge) ? graph[edge] : nullptr;
}

/// A copy of a graph taken apart by an extraction, with its vertices in x
/// order. A vertex taken out has degree 0 and is never read again.
class WorkingGraph
{
public:
    explicit WorkingGraph(const RoadGraph& original) : graph(original)
    {
        // A road from a node to itself bounds nothing.
        boost::remove_edge_if(
            [this](const Edge& e) { return boost::source(e, graph) == boost::target(e, graph); },
            graph);
        for (Vertex v : sortVerticesByXThenZ(graph))
            place.emplace(v, sorted.insert(sorted.end(), v));
    }

    bool empty() const { return sorted.empty(); }
    Vertex first() const { return sorted.front(); }
    /// The leftmost vertex that has a road; null_vertex() when none has.
    Vertex firstWithRoad() const
    {
        const auto found = std::find_if(sorted.begin(), sorted.end(),
            [this](Vertex v) { return boost::out_degree(v, graph) > 0; });
        return found != sorted.end() ? *found : RoadGraph::null_vertex();
    }
    /// The vertex's degree; 0 once it is taken out.
    std::size_t degree(Vertex v) const
    {
        return place.count(v) != 0 ? boost::out_degree(v, graph) : 0;
    }
    Vertex firstAdjacent(Vertex v) const { return RoadGraph::getFirstAdjacent(graph, v); }
    Vertex secondAdjacent(Vertex v) const { return RoadGraph::getSecondAdjacent(graph, v); }
    NodeInterface* node(Vertex v) const { return graph[v]; }
    bool isCycleEdge(Vertex u, Vertex v) const
    {
        const RoadInterface* road = roadBetween(graph, u, v);
        return road != nullptr && road->isCycleEdge();
    }
    void removeEdge(Vertex u, Vertex v) { boost::remove_edge(u, v, graph); }
    /// Takes the vertex out with its roads.
    void removeVertex(Vertex v)
    {
        const auto entry = place.find(v);
        if (entry == place.end())
            return;
        sorted.erase(entry->second);
        place.erase(entry);
        boost::clear_vertex(v, graph);
        boost::remove_vertex(v, graph);
    }

    RoadGraph graph;

private:
    std::list<Vertex> sorted;
    std::unordered_map<Vertex, std::list<Vertex>::iterator> place;
};

/// Minimal cycles and filaments of a working graph.
class PrimitiveExtraction
{
public:
    PrimitiveExtraction(const RoadGraph& graph, NodeLists& filaments, NodeLists& cycles)
        : work(graph), filaments(filaments), cycles(cycles)
    {
    }

    void run()
    {
        while (!work.empty())
        {
            const Vertex v = work.first();
            const std::size_t degree = work.degree(v);
            if (degree == 0)
                work.removeVertex(v);
            else if (degree == 1)
                extractFilament(v, work.firstAdjacent(v));
            else
                extractPrimitive(v);
        }
    }

private:
    void extractPrimitive(Vertex p0)
    {
        Vertex p1;
        getStartClockwiseMost(work.graph, p0, p1);
        Vertex prev = p0;
        Vertex cur = p1;
        NodeList nodes;
        std::vector<RoadInterface*> roads;
        std::unordered_set<Vertex> visited;
        while (visited.count(cur) == 0)
        {
            nodes.push_back(work.node(cur));
            roads.push_back(roadBetween(work.graph, prev, cur));
            visited.insert(cur);
            Vertex next;
            const bool hasNext = getCounterClockwiseMost(work.graph, prev, cur, next);
            prev = cur;
            if (!hasNext)
            {
                extractFilament(prev, work.firstAdjacent(prev));
                return;
            }
            cur = next;
            if (cur == p0)
                break;
        }
        if (cur == p0)
            extractCycle(p0, p1, prev, nodes, roads);
        else
            extractFilamentAround(p0, p1);
    }

    void extractCycle(Vertex p0, Vertex p1, Vertex last, NodeList& nodes,
        std::vector<RoadInterface*>& roads)
    {
        nodes.push_back(work.node(p0));
        roads.push_back(roadBetween(work.graph, last, p0));
        cycles.push_back(nodes);
        for (RoadInterface* road : roads)
            if (road != nullptr)
                road->setCycleEdge(true);
        work.removeEdge(p0, p1);
        if (work.degree(p0) == 1)
            extractFilament(p0, work.firstAdjacent(p0));
        if (work.degree(p1) == 1)
            extractFilament(p1, work.firstAdjacent(p1));
    }

    /// p0 lies on a filament: leaves it along its chain of degree 2, away from p1.
    void extractFilamentAround(Vertex p0, Vertex p1)
    {
        while (work.degree(p0) == 2)
        {
            const Vertex next =
                work.firstAdjacent(p0) == p1 ? work.secondAdjacent(p0) : work.firstAdjacent(p0);
            p1 = p0;
            p0 = next;
        }
        extractFilament(p0, p1);
    }

    void extractFilament(Vertex p0, Vertex p1)
    {
        if (work.isCycleEdge(p0, p1))
            removeCycleChain(p0, p1);
        else
            removeFilament(p0, p1);
    }

    /// The chain hangs on a cycle already reported: removed without output.
    void removeCycleChain(Vertex p0, Vertex p1)
    {
        if (work.degree(p0) >= 3)
        {
            work.removeEdge(p0, p1);
            p0 = p1;
        }
        while (work.degree(p0) == 1)
        {
            p1 = work.firstAdjacent(p0);
            if (!work.isCycleEdge(p0, p1))
                break;
            work.removeVertex(p0);
            p0 = p1;
        }
        if (work.degree(p0) == 0)
            work.removeVertex(p0);
    }

    void removeFilament(Vertex p0, Vertex p1)
    {
        NodeList filament;
        if (work.degree(p0) >= 3)
        {
            filament.push_back(work.node(p0));
            work.removeEdge(p0, p1);
            p0 = p1;
        }
        while (work.degree(p0) == 1)
        {
            filament.push_back(work.node(p0));
            p1 = work.firstAdjacent(p0);
            work.removeVertex(p0);
            p0 = p1;
        }
        filament.push_back(work.node(p0));
        if (work.degree(p0) == 0)
            work.removeVertex(p0);
        filaments.push_back(filament);
    }

    WorkingGraph work;
    NodeLists& filaments;
    NodeLists& cycles;
};

/// Calls f(a, b) for each consecutive pair of the walk, last to first included.
template <typename F>
void forEachStep(const VertexList& walk, F f)
{
    for (std::size_t i = 0; i < walk.size(); ++i)
        f(walk[i], walk[(i + 1) % walk.size()]);
}

void drawWalk(const RoadGraph& graph, const VertexList& walk, Ogre::ManualObject& debug)
{
    const Ogre::Vector3 raise(0, 3.0f, 0);
    debug.begin("tz/Hilite/Rainbow4", Ogre::RenderOperation::OT_LINE_LIST);
    forEachStep(walk, [&](Vertex a, Vertex b) {
        debug.position(graph[a]->getPosition3D() + raise);
        debug.position(graph[b]->getPosition3D() + raise);
    });
    debug.end();
}

void logExtraction(const std::string& message)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message);
}

/// The nodes of a network's crossing roads, and which roads those are, by
/// their end nodes: a working copy of the graph has roads of its own.
class Crossings
{
public:
    explicit Crossings(const RoadGraph& graph)
    {
        const std::unordered_set<RoadSlot> slots = crossingRoads(graph);
        if (slots.empty())
            return;
        for (const Edge& e : boost::make_iterator_range(boost::edges(graph)))
            if (slots.count(&graph[e]) != 0)
            {
                const NodeInterface* a = graph[boost::source(e, graph)];
                const NodeInterface* b = graph[boost::target(e, graph)];
                roads.emplace(std::min(a, b), std::max(a, b));
                nodes.insert(a);
                nodes.insert(b);
            }
        logExtraction("Cycle extraction: " + std::to_string(slots.size())
            + " roads cross other roads; the faces beside them are left out.");
    }

    bool empty() const { return roads.empty(); }
    /// Takes the crossing roads out of a copy of the graph.
    void removeFrom(RoadGraph& copy) const
    {
        boost::remove_edge_if(
            [&](const Edge& e) {
                const NodeInterface* a = copy[boost::source(e, copy)];
                const NodeInterface* b = copy[boost::target(e, copy)];
                return roads.count({std::min(a, b), std::max(a, b)}) != 0;
            },
            copy);
    }
    /// Whether a crossing road ends at one of the face's nodes.
    bool touch(const NodeList& face) const
    {
        return std::any_of(face.begin(), face.end(), [this](const NodeInterface* n) { return nodes.count(n) != 0; });
    }

private:
    std::set<std::pair<const NodeInterface*, const NodeInterface*>> roads;
    std::unordered_set<const NodeInterface*> nodes;
};

/// The faces of a working graph. Each road bounds two faces, or one face
/// on both sides; it goes at its second traversal. The outer face takes the
/// first traversal of its roads and is not reported.
class FaceExtraction
{
public:
    FaceExtraction(const RoadGraph& graph, NodeLists& cycles) : crossings(graph), work(graph), cycles(cycles)
    {
        // Faces are walked on the network without its crossing roads, which
        // is planar; the faces beside them are not the network's.
        if (!crossings.empty())
            crossings.removeFrom(work.graph);
    }

    void run(Ogre::ManualObject* debug, unsigned maxCycles, std::size_t maxPasses)
    {
        const Vertex start = work.firstWithRoad();
        if (start == RoadGraph::null_vertex())
            return;
        const VertexList outer = walkOuterBoundary(work.graph, start);
        if (debug != nullptr)
            drawWalk(work.graph, outer, *debug);
        forEachStep(outer, [&](Vertex a, Vertex b) {
            if (const RoadSlot road = slot(a, b))
                traversed.insert(road);
        });

        // In a sound network every pass takes out a vertex or reports a
        // face, and there are no more faces than roads: maxPasses bounds a
        // network that does not shrink without cutting a sound one short.
        unsigned walks = 0;
        std::size_t passes = 0;
        while (!work.empty() && walks < maxCycles)
        {
            const Vertex v = work.first();
            if (work.degree(v) == 0)
                work.removeVertex(v);
            else
            {
                walkFrom(v);
                ++walks;
            }
            if (++passes == maxPasses)
            {
                logExtraction("Primitive Infinitum");
                break;
            }
        }
    }

private:
    RoadSlot slot(Vertex a, Vertex b) const
    {
        Edge edge;
        return RoadGraph::findRoad(work.graph, a, b, edge) ? &work.graph[edge] : nullptr;
    }

    void walkFrom(Vertex v)
    {
        Vertex p1;
        getStartClockwiseMost(work.graph, v, p1);
        VertexList face;
        if (!walkCycle(work.graph, v, p1, face) || face.size() <= 2)
            return;
        NodeList nodes;
        for (Vertex u : face)
            nodes.push_back(work.node(u));
        if (faceOrientation(nodes) < 0)
        {
            takeOutside(face);
            return;
        }
        if (!crossings.touch(nodes))
            cycles.push_back(nodes);
        forEachStep(face, [&](Vertex a, Vertex b) {
            const RoadSlot road = slot(a, b);
            if (road != nullptr && !traversed.insert(road).second)
                work.removeEdge(a, b);
        });
    }

    /// A walk running clockwise went around the outside of the network (or
    /// of a part of it) from a start on a dead-end chain: it is no face.
    /// Roads it walked both ways have the outside on both sides and go; the
    /// others keep the face on their other side, which is still to come.
    void takeOutside(const VertexList& walk)
    {
        if (!clockwiseLogged)
            logExtraction("Cycle extraction: a walk around the outside of the network is no face and is left out.");
        clockwiseLogged = true;
        std::unordered_map<RoadSlot, unsigned> steps;
        bool anyBothWays = false;
        forEachStep(walk, [&](Vertex a, Vertex b) {
            if (const RoadSlot road = slot(a, b))
                anyBothWays |= ++steps[road] == 2;
        });
        // Without such a road the walk would come again: then its roads go
        // at their second traversal, as a face's do.
        forEachStep(walk, [&](Vertex a, Vertex b) {
            const RoadSlot road = slot(a, b);
            if (road == nullptr)
                return;
            const bool second = !traversed.insert(road).second;
            if (anyBothWays ? steps[road] >= 2 : second)
                work.removeEdge(a, b);
        });
    }

    const Crossings crossings;
    WorkingGraph work;
    NodeLists& cycles;
    std::unordered_set<RoadSlot> traversed;
    bool clockwiseLogged = false;
};
}

bool getCounterClockwiseMost(const RoadGraph& graph, Vertex prev, Vertex cur, Vertex& out)
{
    return mostTurning(graph, prev, cur, Turn::CounterClockwise, out);
}

bool getClockwiseMost(const RoadGraph& graph, Vertex prev, Vertex cur, Vertex& out)
{
    return mostTurning(graph, prev, cur, Turn::Clockwise, out);
}

bool getStartClockwiseMost(const RoadGraph& graph, Vertex v, Vertex& out)
{
    return mostTurning(graph, RoadGraph::null_vertex(), v, Vector2(0, -1), Turn::Clockwise, out);
}

bool walkCycle(const RoadGraph& graph, Vertex p0, Vertex p1, VertexList& out)
{
    return walk(graph, p0, p1, Turn::CounterClockwise, out);
}

bool walkCycleClockwise(const RoadGraph& graph, Vertex p0, Vertex p1, VertexList& out)
{
    return walk(graph, p0, p1, Turn::Clockwise, out);
}

VertexList walkOuterBoundary(const RoadGraph& graph, Vertex p0)
{
    VertexList out;
    Vertex p1;
    if (getStartClockwiseMost(graph, p0, p1))
        walkCycleClockwise(graph, p0, p1, out);
    return out;
}

VertexList sortVerticesByXThenZ(const RoadGraph& graph)
{
    const auto range = boost::vertices(graph);
    VertexList sorted(range.first, range.second);
    std::stable_sort(sorted.begin(), sorted.end(),
        [&graph](Vertex a, Vertex b) { return comesFirst(graph, a, b); });
    return sorted;
}

void extractPrimitives(const RoadGraph& graph, NodeLists& filaments, NodeLists& cycles)
{
    for (const Edge& e : boost::make_iterator_range(boost::edges(graph)))
        if (RoadInterface* road = graph[e])
            road->setCycleEdge(false);
    PrimitiveExtraction(graph, filaments, cycles).run();
}

unsigned passLimit(const RoadGraph& graph)
{
    return unsigned(std::max<std::size_t>(10000, 2 * (boost::num_vertices(graph) + boost::num_edges(graph))));
}

void extractCycles(const RoadGraph& graph, NodeLists& cycles, Ogre::ManualObject* debug,
    unsigned maxCycles)
{
    FaceExtraction(graph, cycles).run(debug, maxCycles, passLimit(graph));
}

int faceOrientation(const NodeList& face)
{
    if (face.empty())
        return 0;
    // In double precision from the first node: every product of two
    // differences of single-precision coordinates is exact.
    const Vector2 origin = face.front()->getPosition2D();
    double twiceArea = 0;
    double magnitude = 0;
    for (std::size_t i = 0; i < face.size(); ++i)
    {
        const Vector2 a = face[i]->getPosition2D();
        const Vector2 b = face[(i + 1) % face.size()]->getPosition2D();
        const double term = (double(a.x) - origin.x) * (double(b.y) - origin.y)
            - (double(b.x) - origin.x) * (double(a.y) - origin.y);
        twiceArea += term;
        magnitude += std::fabs(term);
    }
    const double tolerance = 1e-9 * magnitude;
    return twiceArea > tolerance ? 1 : (twiceArea < -tolerance ? -1 : 0);
}
