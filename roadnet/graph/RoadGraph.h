#pragma once

#include "roadnet/graph/NearbyRoad.h"
#include "roadnet/graph/NearbyVertex.h"
#include "roadnet/graph/RoadEdgeList.h"
#include "roadnet/graph/VertexOrder.h"

#include <boost/graph/adjacency_list.hpp>

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <vector>

class NodeInterface;
class RoadInterface;

/// What a vertex carries: its insertion number, and the node it stands for
/// (what graph[v] gives).
using RoadVertexProperty = boost::property<vertex_insertion_t, InsertionNumber, NodeInterface*>;

/// The graph type every road network is held in.
///
/// Out-edges sit in ordered sets (at most one edge between two vertices, a
/// vertex's neighbours in the order in which they were added to the graph),
/// vertices in a list (a handle stays valid while others come and go), the
/// graph is undirected, and all edges are also kept in one list in the order
/// in which they were added, with a grid of them for nearby-road queries. A
/// vertex carries the node it stands for, an edge the road it stands for
/// (null while its owner is still creating it). The graph owns neither.
using RoadGraphBase = boost::adjacency_list<InsertionOrderedSetS, boost::listS, boost::undirectedS,
    RoadVertexProperty, RoadInterface*, boost::no_property, RoadEdgeListS>;

inline std::uint64_t insertionNumberOf(const void* vertex)
{
    if (vertex == nullptr)
        return 0;
    // A handle of a vertex held in a list points at the vertex's stored record.
    const auto* stored = static_cast<const RoadGraphBase::stored_vertex*>(vertex);
    return boost::get_property_value(stored->m_property, vertex_insertion_t()).value;
}

/// A road network, and the operations on it. The operations take the graph as
/// their first argument; copying a RoadGraph copies the pointers, not the
/// nodes and roads.
///
/// All scans go in list order (edges oldest first, vertices in insertion
/// order, candidate lists in the order given) and keep the earliest of equal
/// candidates; a vertex's neighbours come in the order in which they were
/// added to the graph, in a copy as in the original. The results therefore
/// depend only on the sequence of edits, never on heap addresses.
class RoadGraph : public RoadGraphBase
{
public:
    /// Vertex handle.
    using Vertex = boost::graph_traits<RoadGraphBase>::vertex_descriptor;
    /// Edge handle: source vertex, target vertex and a pointer to the edge's
    /// road slot; two handles of one edge compare equal whatever their
    /// direction.
    using Edge = boost::graph_traits<RoadGraphBase>::edge_descriptor;

    /// Number of addRoad and addEdge calls on any graph, whether or not a new
    /// edge resulted. Never decremented; the world document reader resets it.
    static unsigned addCount;

    RoadGraph() = default;
    /// The same vertices and edges, in the same order (neighbours included),
    /// carrying the same nodes and roads.
    RoadGraph(const RoadGraph& other);
    RoadGraph& operator=(const RoadGraph& other);

    // Edge operations.

    /// Adds the edge u-v carrying road and tells u's node, then v's node.
    /// When u and v are already joined, out is the existing edge, nobody is
    /// told and the result is false. Counts in addCount.
    static bool addRoad(RoadGraph& graph, Vertex u, Vertex v, RoadInterface* road, Edge& out);
    /// As addRoad with a null road, telling nobody. Counts in addCount.
    static bool addEdge(RoadGraph& graph, Vertex u, Vertex v, Edge& out);
    /// Removes the edge u-v, if there is one, then tells u's node and v's node.
    static void removeRoad(RoadGraph& graph, Vertex u, Vertex v);
    /// Removes the given edge, then tells its source's node and its target's.
    static void removeEdge(RoadGraph& graph, const Edge& edge);
    static bool hasRoad(const RoadGraph& graph, Vertex u, Vertex v);
    /// out = (u, v, road slot) when u and v are joined.
    static bool findRoad(const RoadGraph& graph, Vertex u, Vertex v, Edge& out);
    /// The edge (u, v, road slot); throws Ogre::ItemIdentityException
    /// ("Edge not found") when u and v are not joined.
    static Edge getRoad(const RoadGraph& graph, Vertex u, Vertex v);
    /// First neighbour of v in its out-edge order (the order in which the
    /// neighbours were added to the graph); null_vertex() when v has none.
    static Vertex getFirstAdjacent(const RoadGraph& graph, Vertex v);
    /// Second neighbour of v; null_vertex() when v has fewer than two.
    static Vertex getSecondAdjacent(const RoadGraph& graph, Vertex v);

    // Geometric queries on ground positions (world x, world z).

    /// The vertex nearest to p whose squared distance is strictly below
    /// maxDistanceSquared.
    static bool findNearestNode(const RoadGraph& graph, const Ogre::Vector2& p,
        const Ogre::Real& maxDistanceSquared, Vertex& out);
    /// The road nearest to v (v's own roads included) within radius, and the
    /// nearest point of it.
    static bool snapToRoad(const RoadGraph& graph, Vertex v, Ogre::Real radius,
        Ogre::Vector2& point, Edge& out);
    /// The first road met along the segment from the first excluded vertex to
    /// end, or passing within radius of it; roads touching an excluded vertex
    /// are ignored.
    static bool findSegmentSnap(const RoadGraph& graph, const std::vector<Vertex>& excluded,
        const Ogre::Vector2& end, Ogre::Real radius, Ogre::Vector2& point, Edge& out);
    /// findSegmentSnap along u-v, ignoring the roads of u and v.
    static bool snapSegment(const RoadGraph& graph, Vertex u, Vertex v, Ogre::Real radius,
        Ogre::Vector2& point, Edge& out);
    /// Whether the segment u-v crosses a road attached to neither u nor v.
    static bool hasCrossing(const RoadGraph& graph, Vertex u, Vertex v);
    /// What snapNewRoad found.
    enum SnapOutcome : int
    {
        /// Nothing near: the road may end at the target (outputs untouched).
        SNAP_FREE = 0,
        /// The road ends on road at point.
        SNAP_ROAD = 1,
        /// The road ends at node.
        SNAP_NODE = 2,
        /// Every end the rules offer would cross another road: no road
        /// (outputs untouched).
        SNAP_BLOCKED = 3
    };

    /// Where a road grown from `from` towards target should end, one of
    /// SnapOutcome: the first of these whose road from `from` crosses no
    /// other road anywhere but at its own ends:
    /// 1. the secondary vertex nearest along the corridor of snapRadius
    ///    around the segment (or, with none in it, the one nearest to the
    ///    target just past it);
    /// 2. where the segment first crosses a road (a crossing just past a
    ///    primary vertex of the corridor counts): the road's end near the
    ///    crossing (within 5.0 of a primary road's, snapRadius of a
    ///    secondary road's), else the crossing itself; when neither can be
    ///    reached, SNAP_BLOCKED;
    /// 3. the primary vertex nearest along the corridor; when the road to it
    ///    would cross, 2 again over the rest of the segment, past it;
    /// 4. the road nearest to the target within snapRadius: its end near
    ///    the foot point, else the foot point;
    /// 5. the target itself (SNAP_FREE), else SNAP_BLOCKED.
    /// A road that crosses nothing thus gets the answer it always got: the
    /// test of the road only ever passes over an answer that would cross.
    ///
    /// The roads near the segment are found through the graph's grid of
    /// roads (see collectNearby): a node must not move once a query has seen
    /// its roads.
    ///
    /// visited, when given, is raised by what the query's searches for
    /// nearby roads visited (see collectNearby): its cost grows with it, and
    /// the roads it weighs are among them.
    static int snapNewRoad(const RoadGraph& graph, Vertex from, const Ogre::Vector2& target,
        Ogre::Real snapRadius, Ogre::Vector3& point, Vertex& node, Edge& road,
        std::size_t* visited = nullptr);

    /// Appends to the four lists the roads whose bounding boxes meet the box
    /// of the segment a-b grown by radius on both axes (ends included), split
    /// into secondary and primary roads (PrimaryRoadInterface; an edge
    /// without a road counts as secondary), in edge-list order, then the end
    /// vertices of each kind, each once, in insertion order.
    ///
    /// Large graphs take the candidates from their EdgeGrid, which files a
    /// road, with its kind and its ends' positions, at the first query after
    /// it was added (a node must not move, nor a road slot change, after
    /// that); the result is the same as scanNearby's. The query brings the
    /// grid up to date, so one graph is never to be queried from two threads
    /// at once.
    ///
    /// visited, when given, is raised by what the search visited: the grid's
    /// cells and roads (EdgeGrid::candidates), or every road of the graph
    /// when the grid does not answer.
    static void collectNearby(const RoadGraph& graph, const Ogre::Vector2& a, const Ogre::Vector2& b,
        Ogre::Real radius, std::vector<NearbyRoad>& secondaryRoads, std::vector<NearbyRoad>& primaryRoads,
        std::vector<NearbyVertex>& secondaryVertices, std::vector<NearbyVertex>& primaryVertices,
        std::size_t* visited = nullptr);
    /// Appends to roads the roads of collectNearby, both kinds together, in
    /// edge-list order; their ends are not gathered. visited as there.
    static void collectNearbyRoads(const RoadGraph& graph, const Ogre::Vector2& a, const Ogre::Vector2& b,
        Ogre::Real radius, std::vector<NearbyRoad>& roads, std::size_t* visited = nullptr);
    /// Appends to roads every road of graph, as collectNearby would give it,
    /// in no particular order: from the grid when it is awake.
    static void collectRoads(const RoadGraph& graph, std::vector<NearbyRoad>& roads);
    /// Lets the road grid of graph sleep, its memory given back, once its
    /// queries are done for now; the next query that needs it files the
    /// roads again.
    static void restRoadGrid(const RoadGraph& graph);
    /// collectNearby by testing every road of the graph.
    static void scanNearby(const RoadGraph& graph, const Ogre::Vector2& a, const Ogre::Vector2& b,
        Ogre::Real radius, std::vector<NearbyRoad>& secondaryRoads, std::vector<NearbyRoad>& primaryRoads,
        std::vector<NearbyVertex>& secondaryVertices, std::vector<NearbyVertex>& primaryVertices);

private:
    /// The grid's candidates for the box from low to high, kept until the
    /// next call; null when the grid does not answer (EdgeGrid::candidates).
    /// visited, when given, is raised as collectNearby says.
    static const std::vector<NearbyRoad>* gridCandidates(const RoadGraph& graph, const Ogre::Vector2& low,
        const Ogre::Vector2& high, std::size_t* visited);
    static bool findNodeInCorridor(const RoadGraph& graph, Vertex from, const Ogre::Vector2& target,
        Ogre::Real radius, const std::vector<NearbyVertex>& vertices, Ogre::Real& limit, Vertex& out);
    static bool findRayCrossing(const RoadGraph& graph, Vertex from, const Ogre::Vector2& target,
        const std::vector<NearbyRoad>& roads, Ogre::Real& limit, Edge& edge, Ogre::Vector3& point);
    static bool findNearestRoad(const RoadGraph& graph, const Ogre::Vector2& p,
        const std::vector<NearbyRoad>& roads, Ogre::Real& best, Edge& edge, Ogre::Vector3& point);
    static bool snapToRoadEnd(const RoadGraph& graph, const Ogre::Vector3& p, Ogre::Real radius,
        const Edge& edge, Vertex& out);
};

namespace boost
{
/// Adds a vertex carrying node, as the graph library's own add_vertex does,
/// with the next insertion number.
RoadGraph::Vertex add_vertex(NodeInterface* node, RoadGraph& graph);
}
