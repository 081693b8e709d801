#pragma once

#include "roadnet/graph/RoadGraph.h"
#include "roadnet/scene/MeshBuilder.h"

#include <OgreVector.h>

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <utility>

/// Where the roads at one junction end: for every road, the pair of corner
/// points at which its two edges meet the edges of its neighbours, and the
/// fan of triangles that fills the space between the road ends. Primary
/// junctions (WorldNode) and the junctions of a cell (SimpleNode) follow
/// this one rule; each keeps the corners in its own map and decides itself
/// whether it draws the fan.
///
/// The rule goes by the junction's degree:
/// - 0: no roads, no corners.
/// - 1 (Rule::DEAD_END): the road's pair lies a full road width behind the
///   junction and a full road width to either side, closing the road.
/// - 3 (Rule::THREE_WAY), when two of the roads form a through pair (see
///   findBranch): the through roads share their two corners, in opposite
///   order, and the branch ends at their edges.
/// - otherwise (Rule::WALK, also a three-way junction of three different
///   widths): a walk counter-clockwise round the junction from its first
///   neighbour gives one corner between each pair of neighbouring roads
///   (junctionCornerOffset); each road's pair is the corner before it and
///   the corner after it. Only this rule has a fan.
///
/// A road's direction is the ground direction from the junction to the
/// neighbour at the other end of its edge, its width the getWidth of the
/// edge's road (0 for an edge without one). Everything is computed once, by
/// the constructor, in single precision; scans follow the graph's out-edge
/// order, so the result depends on the order the neighbours were added in,
/// never on addresses. The graph is read only while the object is made.
class JunctionCorners
{
public:
    enum class Rule
    {
        NO_ROADS,
        DEAD_END,
        THREE_WAY,
        WALK,
    };

    /// One road at the junction with its pair of corners.
    struct Arm
    {
        /// The road's edge, as RoadGraph::getRoad finds it from the junction.
        RoadGraph::Edge edge;
        /// Centre line to each edge.
        Ogre::Real width;
        /// Ground offsets from the junction (y = 0): first on the left of
        /// the road leaving the junction, on the side of (-g.z, g.x) for its
        /// ground direction g; second on its right.
        Ogre::Vector3 first;
        Ogre::Vector3 second;
    };
    /// A junction has few roads: up to four, its arms and everything read
    /// for them stay in the object instead of the heap.
    static constexpr std::size_t FEW_ROADS = 4;
    using ArmList = boost::container::small_vector<Arm, FEW_ROADS>;

    /// A neighbour and its road, as read once from the graph and the nodes.
    struct Neighbour
    {
        RoadGraph::Vertex vertex;
        RoadGraph::Edge edge;
        Ogre::Vector2 ground;
        Ogre::Vector3 position;
        /// The road's getWidth, 0 for an edge without a road.
        Ogre::Real width;
    };
    using NeighbourList = boost::container::small_vector<Neighbour, FEW_ROADS>;

    /// The corners of the junction standing at centre whose vertex in graph
    /// is vertex, for degree roads: the caller's count of the roads at the
    /// junction, which picks the rule and bounds the walk. The graph must
    /// hold a node at every neighbour of vertex.
    JunctionCorners(const RoadGraph& graph, RoadGraph::Vertex vertex, const Ogre::Vector3& centre,
                    unsigned degree);
    /// The same for a junction read elsewhere: its node's ground position,
    /// and readNeighbours(list), which appends its neighbours to list in the
    /// graph's out-edge order.
    template <class ReadNeighbours>
    JunctionCorners(RoadGraph::Vertex vertex, const Ogre::Vector3& centre, const Ogre::Vector2& centreGround,
                    ReadNeighbours readNeighbours, unsigned degree)
        : vertex(vertex), centre(centre), centreGround(centreGround)
    {
        readNeighbours(neighbours);
        compute(degree);
    }

    Rule getRule() const { return rule; }
    /// One arm per road found, in walk order: counter-clockwise, starting
    /// with the road after the first neighbour's, which comes last. A dead
    /// end has one arm. Fewer arms than roads where the walk cannot go on or
    /// closes early (two roads leaving in exactly the same direction can
    /// leave a road without corners): the caller draws such a road to the
    /// junction's centre.
    const ArmList& getArms() const { return arms; }
    /// The arm's two corners in world positions, at the junction's height.
    std::pair<Ogre::Vector3, Ogre::Vector3> cornersOf(const Arm& arm) const;

    /// Appends the fan of Rule::WALK, nothing for the other rules: for every
    /// arm in order one triangle of vertices origin + first, origin + second
    /// and origin, each with normal (0, 1, 0) and texture coordinates (1, 0),
    /// (0, 0) and (0.5, v), v = min(1, |(first + second) / 2| / (4 width)),
    /// 1 for a width that is not above 0; indices (b, b + 1, b + 2), b the
    /// number of vertices held before. origin is the junction's position in
    /// the coordinates of the lists (the world position, or zero for lists
    /// in the junction's own coordinates).
    void appendFan(const Ogre::Vector3& origin, MeshBuilder::VertexList& vertices,
                   MeshBuilder::IndexList& indices) const;

    /// Of the three roads of a three-way junction (widths, and directions
    /// from the junction in counter-clockwise order), the branch: the road
    /// that is not part of the through pair. When exactly two widths are
    /// equal, the third road; when all three are, the road outside the most
    /// nearly opposite pair, judged by the dot products Dij on x and z only:
    /// D02 <= D12 gives 2 if D01 <= D02, else 1; D02 > D12 gives 2 if
    /// D01 <= D12, else 0 (ties keep the pair (0, 1), then (0, 2)). False,
    /// branch untouched, when all three widths differ.
    static bool findBranch(const Ogre::Real (&widths)[3], const Ogre::Vector3 (&directions)[3],
                           int& branch);

private:
    /// The road from the junction to neighbour, and its ground direction
    /// (not normalised).
    Arm armTo(RoadGraph::Vertex neighbour, Ogre::Vector3& direction) const;
    /// The neighbour after prev counter-clockwise around the junction
    /// (getCounterClockwiseMost on the neighbours as read).
    bool counterClockwiseMost(RoadGraph::Vertex prev, RoadGraph::Vertex& out) const;

    void computeDeadEndCorners();
    /// False, with no arms, when all three widths differ or the walk round
    /// the junction cannot go on.
    bool computeThreeWayCorners();
    void computeWalkCorners(unsigned steps);

    class Star;

    const Neighbour& neighbourAt(RoadGraph::Vertex v) const;

    /// Appends the junction's neighbours as the graph holds them to list.
    static void readNeighbours(const RoadGraph& graph, RoadGraph::Vertex vertex, NeighbourList& list);
    void compute(unsigned degree);

    const RoadGraph::Vertex vertex;
    const Ogre::Vector3 centre;
    /// The junction node's ground position, as its node gives it.
    const Ogre::Vector2 centreGround;
    /// In out-edge order.
    NeighbourList neighbours;
    Rule rule = Rule::NO_ROADS;
    ArmList arms;
};
