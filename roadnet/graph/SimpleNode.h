#pragma once

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/memory/PooledObject.h"
#include "roadnet/scene/MeshBuilder.h"

#include <utility>
#include <vector>

class JunctionCorners;

/// The plain node of a road graph: a junction of a cell's secondary roads,
/// or a point placed along a plotted primary road.
///
/// Once its roads are in place, computeCorners finds for every attached road
/// the two corner points where that road's edges meet the junction, and,
/// where only secondary roads meet, a fan-shaped junction surface. Corners
/// are keyed by the edge's road slot, so the segments of one primary road
/// that share a road pointer keep corners of their own, and a handle of
/// either direction finds them. The corners are only ever looked up,
/// never walked, so the order they are kept in never shows in any output.
///
/// The node owns its corners and surface lists, not its graph or roads;
/// its owner adds the vertex carrying it and stores the handle in vertex.
/// Nodes come from a NodePool: a cell makes and drops thousands of them at
/// each regeneration.
class SimpleNode : public NodeInterface, public PooledObject<SimpleNode>
{
public:
    /// A node at the origin (0, 0, 0) until its owner places it.
    explicit SimpleNode(RoadGraph* graph);
    SimpleNode(RoadGraph* graph, const Ogre::Vector3& position);
    /// A node placed on the terrain at the ground point (setPosition2D); it
    /// stays at the origin (0, 0, 0) when no terrain lies below.
    SimpleNode(RoadGraph* graph, const Ogre::Vector2& groundPoint);
    SimpleNode(RoadGraph* graph, Ogre::Real x, Ogre::Real z);

    /// (x, z) of the position.
    Ogre::Vector2 getPosition2D() const override;
    Ogre::Vector3 getPosition3D() const override;
    /// Asks the installed TerrainQuery for the height at (x, z): with terrain
    /// below, the node moves to (x, height + 12.0, z) and the result is true;
    /// with no terrain below, or no TerrainQuery installed, the result is
    /// false and the node stays where it was.
    bool setPosition2D(Ogre::Real x, Ogre::Real z) override;
    bool setPosition2D(const Ogre::Vector2& pos) override;
    void setPosition3D(Ogre::Real x, Ogre::Real y, Ogre::Real z) override;
    /// The corner pair of the road of this edge, as the last computeCorners
    /// found it: the first corner on the left of the road leaving the node,
    /// (-g.z, g.x) for its ground direction g. A road without corners (not
    /// computed, or attached since) logs "Error: SimpleNode road not found."
    /// at critical level and gets the node's position twice.
    std::pair<Ogre::Vector3, Ogre::Vector3> getJunctionCorners(RoadGraph::Edge road) override;

    /// Recomputes the junction corners and junction surface from the node's
    /// current roads (JunctionCorners, with the node's degree in its graph):
    /// first forgets the old corners and surface, then stores each road's
    /// pair at the node's height and, when none of the node's roads is
    /// primary, the fan of a junction whose corners come from the walk
    /// round it, in world coordinates. The walks start at the node's first
    /// neighbour in the graph's out-edge order: that fixes the order of the
    /// fan's triangles and, for three equal widths with two equally opposite
    /// pairs, which road ends at the others. Two roads leaving in exactly
    /// the same direction can leave a road without corners (drawn to the
    /// centre).
    void computeCorners();
    /// The same from the node's junction as read already (JunctionReader),
    /// and whether one of its roads is primary.
    void computeCorners(const JunctionCorners& junction, bool primaryRoad);
    /// Hands the junction surface to builder with material. The builder
    /// keeps pointers to the node's lists: the node must outlive its build
    /// and must not recompute its corners before it.
    void addToMesh(MeshBuilder& builder, const Ogre::Material* material) const;

    /// Junction surface: 8 floats per vertex (position, normal, u, v).
    const MeshBuilder::VertexList& getVertices() const { return vertices; }
    /// Junction surface triangles, 3 indices each.
    const MeshBuilder::IndexList& getIndices() const { return indices; }

private:
    using CornerPair = std::pair<Ogre::Vector3, Ogre::Vector3>;

    bool hasPrimaryRoad() const;
    /// The corners of the road of that slot; null when it has none.
    CornerPair* cornersOf(const void* slot);
    /// The road of that slot gets the pair, in place of any it had.
    void setCorners(const void* slot, const CornerPair& pair);

    MeshBuilder::VertexList vertices;
    MeshBuilder::IndexList indices;
    Ogre::Vector3 position;
    /// Per road, by the edge's road slot: a node has few roads, so a short
    /// list searched from its start.
    std::vector<std::pair<const void*, CornerPair>> corners;
};
