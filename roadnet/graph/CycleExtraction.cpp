#include "roadnet/graph/CycleExtraction.h"

#include "roadnet/graph/FaceGraph.h"
#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadCrossings.h"
#include "roadnet/graph/RoadInterface.h"
#include "roadnet/graph/TurnWalk.h"

#include <OgreLogManager.h>
#include <OgreManualObject.h>

#include <algorithm>
#include <cmath>
#include <list>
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

/// Left of, or straight below: the order in which an extraction takes its
/// start vertices, so that a start vertex has no neighbour left of it or
/// straight below it.
bool comesFirst(const RoadGraph& graph, Vertex a, Vertex b)
{
    const Vector2 pa = position(graph, a);
    const Vector2 pb = position(graph, b);
    return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
}

/// A road graph as the walks of TurnWalk.h read it.
class RoadGraphWalk
{
public:
    using Vertex = RoadGraph::Vertex;

    explicit RoadGraphWalk(const RoadGraph& graph) : graph(graph) {}

    static Vertex none() { return RoadGraph::null_vertex(); }
    Vector2 position(Vertex v) const { return graph[v]->getPosition2D(); }
    std::size_t degree(Vertex v) const { return boost::out_degree(v, graph); }
    std::size_t roadCount() const { return boost::num_edges(graph); }
    template <class F>
    void forEachNeighbour(Vertex v, F f) const
    {
        for (Vertex adj : boost::make_iterator_range(boost::adjacent_vertices(v, graph)))
            f(adj);
    }

private:
    const RoadGraph& graph;
};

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

using turnwalk::forEachStep;
using turnwalk::Turn;

void drawWalk(const FaceGraph& graph, const std::vector<FaceGraph::Vertex>& walk, Ogre::ManualObject& debug)
{
    const Ogre::Vector3 raise(0, 3.0f, 0);
    debug.begin("tz/Hilite/Rainbow4", Ogre::RenderOperation::OT_LINE_LIST);
    forEachStep(walk, [&](FaceGraph::Vertex a, FaceGraph::Vertex b) {
        debug.position(graph.node(a)->getPosition3D() + raise);
        debug.position(graph.node(b)->getPosition3D() + raise);
    });
    debug.end();
}

void logExtraction(const std::string& message)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message);
}

/// The crossing roads of a network, and their nodes; found while meter
/// gives the work (crossingRoads).
class Crossings
{
public:
    Crossings(const RoadGraph& graph, WorkMeter* meter) : complete(crossingRoads(graph, meter, roads))
    {
        if (!complete || roads.empty())
            return;
        for (const Edge& e : boost::make_iterator_range(boost::edges(graph)))
            if (roads.count(&graph[e]) != 0)
            {
                nodes.insert(graph[boost::source(e, graph)]);
                nodes.insert(graph[boost::target(e, graph)]);
            }
        logExtraction("Cycle extraction: " + std::to_string(roads.size())
            + " roads cross other roads; the faces beside them are left out.");
    }

    /// Whether every crossing road was found: the meter gave the work.
    bool isComplete() const { return complete; }
    /// The crossing roads, by their slots in the graph.
    const std::unordered_set<RoadSlot>& getRoads() const { return roads; }
    /// Whether a crossing road ends at one of the face's nodes.
    bool touch(const NodeList& face) const
    {
        return std::any_of(face.begin(), face.end(), [this](const NodeInterface* n) { return nodes.count(n) != 0; });
    }

private:
    std::unordered_set<RoadSlot> roads;
    bool complete;
    std::unordered_set<const NodeInterface*> nodes;
};

/// The faces of a network, walked on a compact copy of it that the walks
/// take apart. Each road bounds two faces, or one face on both sides; it
/// goes at its second traversal. The outer face takes the first traversal
/// of its roads and is not reported.
class FaceExtraction
{
public:
    using Vertex = FaceGraph::Vertex;
    using Walk = std::vector<Vertex>;

    // Faces are walked on the network without its crossing roads, which is
    // planar; the faces beside them are not the network's.
    FaceExtraction(const RoadGraph& graph, NodeLists& cycles, std::vector<RoadList>* cycleRoads, WorkMeter* meter)
        : crossings(graph, meter), work(graph, crossings.getRoads()), cycles(cycles), cycleRoads(cycleRoads),
          traversed(work.roadNumbers(), false)
    {
    }

    void run(Ogre::ManualObject* debug, unsigned maxCycles, std::size_t maxPasses)
    {
        // Without every crossing road known, no face can be vouched for.
        if (!crossings.isComplete())
            return;
        const Vertex start = work.firstWithRoad();
        if (start == FaceGraph::none())
            return;
        const Walk outer = walkOuterBoundary(start);
        if (debug != nullptr)
            drawWalk(work, outer, *debug);
        forEachStep(outer, [&](Vertex a, Vertex b) {
            const FaceGraph::Road road = work.road(a, b);
            if (road != FaceGraph::noRoad)
                traversed[road] = true;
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
    /// The clockwise walk around the outside of the network from a leftmost
    /// vertex.
    Walk walkOuterBoundary(Vertex p0) const
    {
        Walk out;
        Vertex p1;
        if (turnwalk::startClockwiseMost(work, p0, p1))
            turnwalk::walk(work, p0, p1, Turn::Clockwise, out);
        return out;
    }

    /// Marks the road traversed; true when it was already.
    bool traverse(FaceGraph::Road road)
    {
        const bool before = traversed[road];
        traversed[road] = true;
        return before;
    }

    void walkFrom(Vertex v)
    {
        Vertex p1;
        turnwalk::startClockwiseMost(work, v, p1);
        Walk face;
        if (!turnwalk::walk(work, v, p1, Turn::CounterClockwise, face) || face.size() <= 2)
            return;
        NodeList nodes;
        nodes.reserve(face.size());
        for (Vertex u : face)
            nodes.push_back(work.node(u));
        if (faceOrientation(nodes) < 0)
        {
            takeOutside(face);
            return;
        }
        if (!crossings.touch(nodes))
            report(face, std::move(nodes));
        forEachStep(face, [&](Vertex a, Vertex b) {
            const FaceGraph::Road road = work.road(a, b);
            if (road != FaceGraph::noRoad && traverse(road))
                work.removeRoad(a, b);
        });
    }

    void report(const Walk& face, NodeList&& nodes)
    {
        cycles.push_back(std::move(nodes));
        if (cycleRoads == nullptr)
            return;
        RoadList roads;
        roads.reserve(face.size());
        forEachStep(face, [&](Vertex a, Vertex b) { roads.push_back(work.roadOf(work.road(a, b))); });
        cycleRoads->push_back(std::move(roads));
    }

    /// A walk running clockwise went around the outside of the network (or
    /// of a part of it) from a start on a dead-end chain: it is no face.
    /// Roads it walked both ways have the outside on both sides and go; the
    /// others keep the face on their other side, which is still to come.
    void takeOutside(const Walk& walk)
    {
        if (!clockwiseLogged)
            logExtraction("Cycle extraction: a walk around the outside of the network is no face and is left out.");
        clockwiseLogged = true;
        std::unordered_map<FaceGraph::Road, unsigned> steps;
        bool anyBothWays = false;
        forEachStep(walk, [&](Vertex a, Vertex b) {
            const FaceGraph::Road road = work.road(a, b);
            if (road != FaceGraph::noRoad)
                anyBothWays |= ++steps[road] == 2;
        });
        // Without such a road the walk would come again: then its roads go
        // at their second traversal, as a face's do.
        forEachStep(walk, [&](Vertex a, Vertex b) {
            const FaceGraph::Road road = work.road(a, b);
            if (road == FaceGraph::noRoad)
                return;
            const bool second = traverse(road);
            if (anyBothWays ? steps[road] >= 2 : second)
                work.removeRoad(a, b);
        });
    }

    const Crossings crossings;
    FaceGraph work;
    NodeLists& cycles;
    std::vector<RoadList>* cycleRoads;
    std::vector<bool> traversed;
    bool clockwiseLogged = false;
};
}

bool getCounterClockwiseMost(const RoadGraph& graph, Vertex prev, Vertex cur, Vertex& out)
{
    return turnwalk::mostTurning(RoadGraphWalk(graph), prev, cur, Turn::CounterClockwise, out);
}

bool getClockwiseMost(const RoadGraph& graph, Vertex prev, Vertex cur, Vertex& out)
{
    return turnwalk::mostTurning(RoadGraphWalk(graph), prev, cur, Turn::Clockwise, out);
}

bool getStartClockwiseMost(const RoadGraph& graph, Vertex v, Vertex& out)
{
    return turnwalk::startClockwiseMost(RoadGraphWalk(graph), v, out);
}

bool walkCycle(const RoadGraph& graph, Vertex p0, Vertex p1, VertexList& out)
{
    return turnwalk::walk(RoadGraphWalk(graph), p0, p1, Turn::CounterClockwise, out);
}

bool walkCycleClockwise(const RoadGraph& graph, Vertex p0, Vertex p1, VertexList& out)
{
    return turnwalk::walk(RoadGraphWalk(graph), p0, p1, Turn::Clockwise, out);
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
    unsigned maxCycles, std::vector<RoadList>* cycleRoads, WorkMeter* meter)
{
    FaceExtraction(graph, cycles, cycleRoads, meter).run(debug, maxCycles, passLimit(graph));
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
