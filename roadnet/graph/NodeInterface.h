#pragma once

#include "roadnet/graph/RoadGraph.h"

#include <utility>

/// A node of a road graph: a junction or a point along a road. Whoever creates
/// a node adds a vertex carrying it and stores the vertex handle in it.
class NodeInterface
{
public:
    /// Height above the terrain surface at which setPosition2D places a
    /// node: junctions and the points along plotted roads alike.
    static constexpr Ogre::Real heightAboveTerrain = 12.0f;

    explicit NodeInterface(RoadGraph* graph) : graph(graph) {}
    virtual ~NodeInterface() = default;

    /// Ground position (world x, world z).
    virtual Ogre::Vector2 getPosition2D() const = 0;
    /// World position, y up.
    virtual Ogre::Vector3 getPosition3D() const = 0;
    /// Places the node on the terrain at (x, z); false when no terrain lies below.
    virtual bool setPosition2D(Ogre::Real x, Ogre::Real z) = 0;
    /// The same for a ground point.
    virtual bool setPosition2D(const Ogre::Vector2& pos) = 0;
    /// Places the node at a world point.
    virtual void setPosition3D(Ogre::Real x, Ogre::Real y, Ogre::Real z) = 0;
    /// A road was attached to the node.
    virtual void onAddRoad() {}
    /// A road was taken away from the node.
    virtual void onRemoveRoad() {}
    /// The two corner points where the road of the given edge meets this node.
    virtual std::pair<Ogre::Vector3, Ogre::Vector3> getJunctionCorners(RoadGraph::Edge road) = 0;
    /// Number of roads at the node: the degree of its vertex.
    virtual unsigned getDegree() const;

    /// The graph the node belongs to.
    RoadGraph* graph;
    /// The node's vertex in that graph; set by the owner after adding it.
    RoadGraph::Vertex vertex = RoadGraph::null_vertex();
};
