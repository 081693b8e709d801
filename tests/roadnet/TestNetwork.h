#pragma once

#include "roadnet/NodeInterface.h"
#include "roadnet/PrimaryRoadInterface.h"
#include "roadnet/RoadGraph.h"
#include "roadnet/RoadInterface.h"

#include <memory>
#include <string>
#include <vector>

/// A node at a fixed world point that records its notifications in a log
/// shared by the network ("add A", "remove B").
class TestNode : public NodeInterface
{
public:
    TestNode(RoadGraph* graph, std::string name, const Ogre::Vector3& position,
        std::vector<std::string>* log)
        : NodeInterface(graph), name(std::move(name)), position(position), log(log)
    {
    }

    Ogre::Vector2 getPosition2D() const override { return Ogre::Vector2(position.x, position.z); }
    Ogre::Vector3 getPosition3D() const override { return position; }
    bool setPosition2D(Ogre::Real x, Ogre::Real z) override
    {
        position.x = x;
        position.z = z;
        return true;
    }
    bool setPosition2D(const Ogre::Vector2& p) override { return setPosition2D(p.x, p.y); }
    void setPosition3D(Ogre::Real x, Ogre::Real y, Ogre::Real z) override
    {
        position = Ogre::Vector3(x, y, z);
    }
    void onAddRoad() override { record("add "); }
    void onRemoveRoad() override { record("remove "); }
    std::pair<Ogre::Vector3, Ogre::Vector3> getJunctionCorners(RoadGraph::Edge) override
    {
        return {position, position};
    }

    const std::string name;

private:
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
    TestRoadOf(NodeInterface* src, NodeInterface* dst) : src(src), dst(dst) {}

    NodeInterface* getSrcNode() const override { return src; }
    NodeInterface* getDstNode() const override { return dst; }
    bool isCycleEdge() const override { return cycleEdge; }
    void setCycleEdge(bool value) override { cycleEdge = value; }
    bool rayCrossingParity(const Ogre::Vector2& p) override
    {
        const Ogre::Vector2 a = src->getPosition2D();
        const Ogre::Vector2 b = dst->getPosition2D();
        if ((a.y > p.y) == (b.y > p.y))
            return false;
        return p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    }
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
    Ogre::Vector3 getMidPoint() const override
    {
        return (getSrcNode()->getPosition3D() + getDstNode()->getPosition3D()) / 2;
    }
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

    TestNode& nodeAt(Vertex v) const { return static_cast<TestNode&>(*graph[v]); }
    /// The node names of a node list, joined by spaces.
    static std::string names(const std::vector<NodeInterface*>& list)
    {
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

    RoadGraph graph;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<TestNode>> nodes;
    std::vector<std::unique_ptr<RoadInterface>> roads;

private:
    template <typename Road>
    Edge add(Vertex u, Vertex v)
    {
        roads.push_back(std::make_unique<Road>(graph[u], graph[v]));
        Edge edge;
        RoadGraph::addRoad(graph, u, v, roads.back().get(), edge);
        return edge;
    }
};
