/*
 * Test doubles for the road graph. TestNetwork owns the nodes and roads in unique_ptr vectors and
 * adds them to its RoadGraph, so the graph's vertex and edge entries point into storage that lives
 * as long as the network. Each TestNode writes its road notifications, tagged with its name, into
 * the network's shared log. TestRoadOf makes a straight road between two nodes for any road
 * interface base, and TestPrimaryRoad adds a length and a midpoint. degenerateNetworks gives
 * builders of awkward graphs, and CrossedBoundary builds a fixed seven-node primary boundary with
 * grown roads inside it.
 */
#pragma once

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/RoadGraph.h"
#include "roadnet/graph/RoadInterface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// A node at a fixed world point that records its notifications in a log
/// shared by the network ("add A", "remove B").
class TestNode : public NodeInterface
{
public:
    // log may be null; record then drops the notification.
    TestNode(RoadGraph* graph, std::string name, const Ogre::Vector3& position,
        std::vector<std::string>* log)
        : NodeInterface(graph), name(std::move(name)), position(position), log(log)
    {
    }

    // The ground plane is x/z: the 2D y holds the world z, and height y is left out.
    Ogre::Vector2 getPosition2D() const override { return Ogre::Vector2(position.x, position.z); }
    Ogre::Vector3 getPosition3D() const override { return position; }
    // Only ground coordinates change, height is kept, and the move is always accepted.
    bool setPosition2D(Ogre::Real x, Ogre::Real z) override
    {
        position.x = x;
        position.z = z;
        return true;
    }
    // The vector's y becomes the world z.
    bool setPosition2D(const Ogre::Vector2& p) override { return setPosition2D(p.x, p.y); }
    void setPosition3D(Ogre::Real x, Ogre::Real y, Ogre::Real z) override
    {
        position = Ogre::Vector3(x, y, z);
    }
    void onAddRoad() override { record("add "); }
    void onRemoveRoad() override { record("remove "); }
    // Both corners are the node's own point, so junctions here have no width.
    std::pair<Ogre::Vector3, Ogre::Vector3> getJunctionCorners(RoadGraph::Edge) override
    {
        return {position, position};
    }

    const std::string name;

private:
    // Entries read like "add 3" for the node named "3".
    void record(const char* what)
    {
        if (log != nullptr)
            log->push_back(what + name);
    }

    Ogre::Vector3 position;
    std::vector<std::string>* log;
};

/// A straight road between two nodes; Base is RoadInterface or one of its
/// refinements.
template <typename Base>
class TestRoadOf : public Base
{
public:
    // The road stores raw pointers and uses them in every query, so both nodes have to outlive it.
    TestRoadOf(NodeInterface* src, NodeInterface* dst) : src(src), dst(dst) {}

    NodeInterface* getSrcNode() const override { return src; }
    NodeInterface* getDstNode() const override { return dst; }
    bool isCycleEdge() const override { return cycleEdge; }
    void setCycleEdge(bool value) override { cycleEdge = value; }
    // Appends source then destination, following the road's direction, and leaves existing points
    // in line.
    void appendGroundLine(std::vector<Ogre::Vector2>& line) const override
    {
        line.push_back(src->getPosition2D());
        line.push_back(dst->getPosition2D());
    }
    // Squared ground distance: from (0, 0) to (3, 4) it is 25, and getPlottedLength of a primary
    // road is then 5.
    Ogre::Real getLengthSquared() const override
    {
        return src->getPosition2D().squaredDistance(dst->getPosition2D());
    }
    Ogre::Real getWidth() const override { return width; }
    void setWidth(const Ogre::Real& value) override { width = value; }

private:
    NodeInterface* src;
    NodeInterface* dst;
    bool cycleEdge = false;
    Ogre::Real width = 1.0f;
};

using TestRoad = TestRoadOf<RoadInterface>;

/// Stands in for a primary road of the world.
class TestPrimaryRoad : public TestRoadOf<PrimaryRoadInterface>
{
public:
    using TestRoadOf::TestRoadOf;

    Ogre::Real getPlottedLength() const override { return std::sqrt(getLengthSquared()); }
    // Averages full 3D positions, so height is included.
    Ogre::Vector3 getMidPoint() const override
    {
        return (getSrcNode()->getPosition3D() + getDstNode()->getPosition3D()) / 2;
    }
    // Returns its own list for the caller to fill; it starts empty.
    std::vector<RoadGraph::Edge>& getSegments() override { return segments; }

private:
    std::vector<RoadGraph::Edge> segments;
};

/// A road graph with the nodes and roads it points to.
class TestNetwork
{
public:
    using Vertex = RoadGraph::Vertex;
    using Edge = RoadGraph::Edge;

    // Arguments go x, z, then optional height. An empty name becomes the node's index before
    // insertion, so the first node is "0". The vertex is stored back on the node so the node knows
    // its place in the graph.
    Vertex node(Ogre::Real x, Ogre::Real z, Ogre::Real y = 0, const std::string& name = "")
    {
        nodes.push_back(std::make_unique<TestNode>(&graph,
            name.empty() ? std::to_string(nodes.size()) : name, Ogre::Vector3(x, y, z), &log));
        TestNode& created = *nodes.back();
        created.vertex = boost::add_vertex(&created, graph);
        return created.vertex;
    }

    Edge road(Vertex u, Vertex v) { return add<TestRoad>(u, v); }
    Edge primaryRoad(Vertex u, Vertex v) { return add<TestPrimaryRoad>(u, v); }

    // The cast holds for vertices made by node(), whose property is always a TestNode.
    TestNode& nodeAt(Vertex v) const { return static_cast<TestNode&>(*graph[v]); }
    /// The node names of a node list, joined by spaces.
    static std::string names(const std::vector<NodeInterface*>& list)
    {
        // Names are joined with single spaces and no leading space; an empty list gives an empty
        // string.
        std::string joined;
        for (NodeInterface* n : list)
            joined += (joined.empty() ? "" : " ") + static_cast<TestNode*>(n)->name;
        return joined;
    }
    static std::vector<std::string> names(const std::vector<std::vector<NodeInterface*>>& lists)
    {
        std::vector<std::string> result;
        for (const auto& list : lists)
            result.push_back(names(list));
        return result;
    }

    // Members are destroyed in reverse order, so roads and then nodes go before log and graph, and
    // the nodes' pointers to both stay valid while they are destroyed.
    RoadGraph graph;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<TestNode>> nodes;
    std::vector<std::unique_ptr<RoadInterface>> roads;

private:
    template <typename Road>
    Edge add(Vertex u, Vertex v)
    {
        // The road takes the node pointers stored at u and v; it is kept before addRoad so the
        // graph points at owned storage.
        roads.push_back(std::make_unique<Road>(graph[u], graph[v]));
        Edge edge;
        // The edge that addRoad writes is returned as it is.
        RoadGraph::addRoad(graph, u, v, roads.back().get(), edge);
        return edge;
    }
};

/// A network that a query or an extraction must survive: empty, isolated or
/// coincident vertices, zero-length roads, loops, overlapping and crossing
/// roads.
struct DegenerateNetwork
{
    const char* name;
    // Fills a fresh network; name labels failures.
    std::function<void(TestNetwork&)> build;
};

inline const std::vector<DegenerateNetwork>& degenerateNetworks()
{
    using Vertex = RoadGraph::Vertex;
    // Built once on the first call and shared by every caller afterwards.
    static const std::vector<DegenerateNetwork> networks = {
        {"empty", [](TestNetwork&) {}},
        {"isolated vertices", [](TestNetwork& n) { n.node(0, 0); n.node(0, 0); n.node(5, 5); }},
        {"lone road from a node to itself", [](TestNetwork& n) { const Vertex a = n.node(1, 1); n.road(a, a); }},
        {"zero-length road", [](TestNetwork& n) { n.road(n.node(1, 1), n.node(1, 1)); }},
        {"road from a node to itself",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0), b = n.node(1, 0), c = n.node(0, 1);
                // A triangle with loops on a and b.
                n.road(a, a); n.road(a, b); n.road(b, c); n.road(c, a); n.road(b, b);
            }},
        {"coincident vertices in a triangle",
            [](TestNetwork& n) {
                // a and c share a point, so b-c and c-d end where a does.
                const Vertex a = n.node(0, 0), b = n.node(4, 0), c = n.node(0, 0), d = n.node(2, 3);
                n.road(a, b); n.road(b, c); n.road(c, d); n.road(d, a);
            }},
        {"coincident vertices stacked on a square's corner",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0), b = n.node(2, 0), c = n.node(2, 2), d = n.node(0, 2),
                             e = n.node(0, 0), f = n.node(0, 0);
                n.road(a, b); n.road(b, c); n.road(c, d); n.road(d, a);
                // e and f sit on corner a, so e-a, f-a and e-f have zero length.
                n.road(e, a); n.road(f, a); n.road(e, f); n.road(f, c);
            }},
        {"overlapping collinear roads",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0), b = n.node(2, 0), c = n.node(4, 0), d = n.node(1, 0);
                // All points lie on the x axis; a-c covers a-b and b-c, and a-d and d-c overlap
                // them.
                n.road(a, c); n.road(a, b); n.road(b, c); n.road(d, c); n.road(a, d);
            }},
        {"overlapping collinear roads around a square",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0), b = n.node(4, 0), c = n.node(4, 4), d = n.node(0, 4),
                             e = n.node(2, 0), f = n.node(3, 0);
                n.road(a, b); n.road(b, c); n.road(c, d); n.road(d, a);
                // a-e, e-b, a-f and e-f all lie along the square's edge a-b.
                n.road(a, e); n.road(e, b); n.road(a, f); n.road(e, f);
            }},
        {"crossing roads without a junction",
            [](TestNetwork& n) {
                const Vertex a = n.node(0, 0), b = n.node(2, 2), c = n.node(0, 2), d = n.node(2, 0);
                // The diagonals a-b and c-d cross at (1, 1), where no node exists.
                n.road(a, b); n.road(c, d); n.road(a, c); n.road(b, d);
            }},
        {"star of coincident ends",
            [](TestNetwork& n) {
                const Vertex centre = n.node(1, 1);
                // Four zero-length spokes go to nodes at the centre's point, and one real spoke
                // goes to (2, 1).
                for (int i = 0; i < 4; ++i)
                    n.road(centre, n.node(1, 1));
                n.road(centre, n.node(2, 1));
            }},
    };
    return networks;
}

/// A cell whose grown road Y-X crossed its boundary road L-N, the smallest
/// network that shows it: the boundary L N X P Q R T (primary roads,
/// counter-clockwise), grown roads Y-L, Z-P, Z-Q, Z-R and, when crossed is
/// set, Y-X.
struct CrossedBoundary
{
    using Vertex = RoadGraph::Vertex;

    // The vertex members are initialised before this body runs. They are declared after n, so
    // every node() call goes to the given network.
    CrossedBoundary(TestNetwork& network, bool crossed) : n(network)
    {
        const Vertex boundary[] = {L, N, X, P, Q, R, T};
        // The index is taken modulo 7, so i = 6 closes the ring with T to L.
        for (std::size_t i = 0; i < 7; ++i)
            n.primaryRoad(boundary[i], boundary[(i + 1) % 7]);
        n.road(Y, L);
        // Y-X crosses L-N near (45.8, 40.8): at 7/12 of the way from Y to X and 11/12 of the way
        // from L to N.
        if (crossed)
            n.road(Y, X);
        for (Vertex end : {P, Q, R})
            n.road(Z, end);
    }

    // A reference, so the nodes and roads go into the caller's network.
    TestNetwork& n;
    Vertex L = n.node(0, 50, 0, "L"), N = n.node(50, 40, 0, "N"), X = n.node(50, 20, 0, "X"),
           P = n.node(80, 0, 0, "P"), Q = n.node(100, 0, 0, "Q"), R = n.node(140, 50, 0, "R"),
           T = n.node(20, 100, 0, "T"), Y = n.node(40, 70, 0, "Y"), Z = n.node(100, 20, 0, "Z");
};
