#pragma once

#include "roadnet/graph/RoadGraph.h"
#include "roadnet/graph/RoadInterface.h"
#include "roadnet/memory/PooledObject.h"
#include "roadnet/scene/ListView.h"
#include "roadnet/scene/MeshBuilder.h"

#include <array>

/// The plain road of a road graph: a secondary road of a cell. Its surface
/// is one quad between the junction corners of its two end nodes. Roads come
/// from a NodePool, as nodes do.
class SimpleRoad : public RoadInterface, public PooledObject<SimpleRoad>
{
public:
    /// Width of a new road, centre line to each edge.
    static constexpr Ogre::Real defaultWidth = 0.4f;

    /// A road from src to dst (not owned) standing for edge of their graph;
    /// the owner stores the road in that edge's road slot. The edge must
    /// stay in the graph while the road builds its geometry.
    SimpleRoad(NodeInterface* src, NodeInterface* dst, RoadGraph::Edge edge);

    NodeInterface* getSrcNode() const override;
    NodeInterface* getDstNode() const override;
    bool isCycleEdge() const override;
    void setCycleEdge(bool cycleEdge) override;
    /// The ground positions of src and dst.
    void appendGroundLine(std::vector<Ogre::Vector2>& line) const override;
    Ogre::Real getLengthSquared() const override;
    /// Centre line to each edge.
    Ogre::Real getWidth() const override;
    void setWidth(const Ogre::Real& width) override;

    /// Recomputes the surface from the junction corners the two end nodes
    /// hold for this road's edge: a quad A1, A2 (src's pair), B1, B2 (dst's)
    /// with texture u running from 0 at src to the distance L between the
    /// middles of the two pairs, v 0 on A1's side and 1 on A2's; triangles
    /// (3, 1, 0) and (3, 2, 1). An end without corners for the edge gives
    /// its position twice (and logs it).
    void buildGeometry();
    /// Hands the road surface to builder with material. The builder keeps
    /// pointers to the road's lists: the road must outlive its build and
    /// must not rebuild its geometry before it.
    void addToMesh(MeshBuilder& builder, const Ogre::Material* material) const;

    /// Road surface: 8 floats per vertex (position, normal, u, v); empty
    /// until buildGeometry.
    ListView<float> getVertices() const { return {vertices.data(), built ? vertices.size() : 0}; }
    /// Road surface triangles, 3 indices each.
    ListView<Ogre::uint16> getIndices() const { return {indices.data(), built ? indices.size() : 0}; }

private:
    bool cycleEdge = false;
    NodeInterface* src;
    NodeInterface* dst;
    Ogre::Real width = defaultWidth;
    // A road's surface is one quad, kept in the road itself: a large cell's
    // roads then make no lists of their own on the heap.
    std::array<float, 4 * MeshBuilder::FLOATS_PER_VERTEX> vertices{};
    std::array<Ogre::uint16, 6> indices{};
    bool built = false;
    RoadGraph::Edge edge;
};
