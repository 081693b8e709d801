#pragma once

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/scene/MeshBuilder.h"

#include <map>
#include <utility>

/// The plain node of a road graph: a junction of a cell's secondary roads,
/// or a point placed along a plotted primary road.
///
/// Once its roads are in place, computeCorners finds for every attached road
/// the two corner points where that road's edges meet the junction, and,
/// where only secondary roads meet, a fan-shaped junction surface. Corners
/// are keyed by the edge's road slot, so the segments of one primary road
/// that share a road pointer keep corners of their own, and a handle of
/// either direction finds them. The corner map is only ever looked up,
/// never walked, so its address order never shows in any output.
///
/// The node owns its corners and surface lists, not its graph or roads;
/// its owner adds the vertex carrying it and stores the handle in vertex.
class SimpleNode : public NodeInterface
{
public:
    /// Height above the terrain surface at which setPosition2D places a node.
    static constexpr Ogre::Real heightAboveTerrain = 12.0f;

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
    /// current roads: first forgets the old corners and surface, then by
    /// degree: 0 nothing; 1 the dead-end corners; 3 the three-way corners
    /// where two of the roads are of equal width; otherwise corners between
    /// each pair of roads neighbouring counter-clockwise, and a fan of one
    /// triangle per road when none of the node's roads is primary. Corners
    /// stand at the node's height. The walks start at the node's first
    /// neighbour in the graph's out-edge order: that fixes the order of the
    /// fan's triangles and, for three equal widths with two equally opposite
    /// pairs, which road ends at the others. Two roads leaving in exactly
    /// the same direction can leave a road without corners (drawn to the
    /// centre). Every road of the node must have its road slot set.
    void computeCorners();
    /// Hands the junction surface to builder with material. The builder
    /// keeps pointers to the node's lists: the node must outlive its build
    /// and must not recompute its corners before it.
    void addToMesh(MeshBuilder& builder, const Ogre::Material* material) const;

    /// Of the three roads of a three-way junction (widths, directions from
    /// the node in counter-clockwise order), the one that ends at the edges
    /// of the other two, which run through. When exactly two widths are
    /// equal, the third; when all three are, the road outside the most
    /// opposite pair, judged by the dot products on x and z: with D01, D12
    /// and D20 the products of neighbouring directions, D20 <= D12 gives 2
    /// if D01 <= D20, else 1; D20 > D12 gives 0 if D12 < D01, else 2. False,
    /// odd untouched, when all three widths differ.
    static bool findOddRoad(const Ogre::Real (&widths)[3], const Ogre::Vector3 (&directions)[3],
                            int& odd);

    /// Junction surface: 8 floats per vertex (position, normal, u, v).
    const MeshBuilder::VertexList& getVertices() const { return vertices; }
    /// Junction surface triangles, 3 indices each.
    const MeshBuilder::IndexList& getIndices() const { return indices; }

private:
    using CornerPair = std::pair<Ogre::Vector3, Ogre::Vector3>;

    /// One road at the node, seen from the node.
    struct Arm
    {
        RoadGraph::Edge edge;
        /// Towards the neighbour at the road's other end; not normalised.
        Ogre::Vector3 direction;
        Ogre::Real width;
    };

    Arm armTo(RoadGraph::Vertex neighbour) const;
    bool hasPrimaryRoad() const;
    void setCorners(const RoadGraph::Edge& edge, const Ogre::Vector3& first,
                    const Ogre::Vector3& second);
    /// The corner between the road of a and the road of b, next
    /// counter-clockwise.
    Ogre::Vector3 cornerBetween(const Arm& a, const Arm& b) const;
    void addFanTriangle(const Ogre::Vector3& a, const Ogre::Vector3& b, Ogre::Real width);

    /// The only road's pair lies w behind the node and w to either side.
    void computeDeadEndCorners();
    /// Three roads, two of which run through and one ends at their edges.
    /// False, with nothing set, when all three widths differ.
    bool computeThreeWayCorners();
    /// Corners between neighbouring roads, walking counter-clockwise from the
    /// first neighbour, at most degree steps; the fan where no road is primary.
    void computeWalkCorners();

    MeshBuilder::VertexList vertices;
    MeshBuilder::IndexList indices;
    Ogre::Vector3 position;
    /// Keyed by the edge's road slot.
    std::map<const void*, CornerPair> corners;
};
