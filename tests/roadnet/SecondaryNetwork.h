#pragma once

#include "TestNetwork.h"

#include "roadnet/graph/SimpleNode.h"
#include "roadnet/graph/SimpleRoad.h"

#include <OgreVector.h>

#include <memory>
#include <vector>

/// The y of the normal of a triangle wound as given: positive when it is
/// counter-clockwise seen from above, the engine's front face.
inline Ogre::Real upwardness(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c)
{
    return (b - a).crossProduct(c - a).y;
}

/// A road graph of SimpleNodes joined by SimpleRoads, or by stand-ins for
/// primary roads, as a cell holds it.
class SecondaryNetwork
{
public:
    using Edge = RoadGraph::Edge;

    SimpleNode& node(Ogre::Real x, Ogre::Real z, Ogre::Real y = 0)
    {
        nodes.push_back(std::make_unique<SimpleNode>(&graph, Ogre::Vector3(x, y, z)));
        SimpleNode& created = *nodes.back();
        created.vertex = boost::add_vertex(&created, graph);
        return created;
    }

    /// A secondary road of the given width from a to b.
    SimpleRoad& road(SimpleNode& a, SimpleNode& b, Ogre::Real width)
    {
        const Edge edge = addEdge(a, b);
        roads.push_back(std::make_unique<SimpleRoad>(&a, &b, edge));
        SimpleRoad& created = static_cast<SimpleRoad&>(*roads.back());
        created.setWidth(width);
        graph[edge] = &created;
        return created;
    }

    /// A primary road of the given width from a to b; its edge.
    Edge primaryRoad(SimpleNode& a, SimpleNode& b, Ogre::Real width)
    {
        const Edge edge = addEdge(a, b);
        roads.push_back(std::make_unique<TestPrimaryRoad>(&a, &b));
        roads.back()->setWidth(width);
        graph[edge] = roads.back().get();
        return edge;
    }

    /// The edge between two nodes.
    Edge edge(const SimpleNode& a, const SimpleNode& b) const
    {
        return RoadGraph::getRoad(graph, a.vertex, b.vertex);
    }

    /// Corners of every node, then the surface of every secondary road, as
    /// a cell does after growing its roads.
    void buildSurfaces()
    {
        for (auto& n : nodes)
            n->computeCorners();
        for (auto& r : roads)
            if (auto* road = dynamic_cast<SimpleRoad*>(r.get()))
                road->buildGeometry();
    }

    RoadGraph graph;
    std::vector<std::unique_ptr<SimpleNode>> nodes;
    std::vector<std::unique_ptr<RoadInterface>> roads;

private:
    Edge addEdge(SimpleNode& a, SimpleNode& b)
    {
        Edge edge;
        RoadGraph::addEdge(graph, a.vertex, b.vertex, edge);
        return edge;
    }
};
