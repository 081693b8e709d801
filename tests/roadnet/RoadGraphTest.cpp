/*
 * Tests of the static operations of RoadGraph, each over a small network built by hand in its own
 * TestNetwork. They cover adding and removing edges and roads, and which nodes are told of it
 * through the network's log. They also cover lookups in the direction asked, the neighbour and
 * edge order that graphs and their copies keep, picking and snapping points to roads, and crossing
 * checks. Most of them are on snapNewRoad, which decides whether a grown road ends free, on a
 * road, at a node or blocked. Table-driven tests build a fresh network per row, so no row sees
 * another row's roads. Outputs start at sentinel values such as (-7, -7) so that an untouched
 * output can be told apart from one that was written.
 */
#include "tests/roadnet/TestNetwork.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <functional>

using Ogre::Vector2;
using Ogre::Vector3;
using Vertex = RoadGraph::Vertex;
using Edge = RoadGraph::Edge;

namespace
{
// The address of the road slot that the edge handle points at. Two handles of one stored edge
// share it, so comparing slots shows whether a failed lookup left its output handle as it was.
RoadInterface* const* slotOf(const Edge& edge)
{
    return static_cast<RoadInterface* const*>(edge.get_property());
}
}

// ---------------------------------------------------------------------------
// Edge operations

TEST(RoadGraphEdges, AddingARoadTwiceKeepsTheFirstEdgeAndCountsBothCalls)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0, 0, "A");
    const Vertex b = n.node(10, 0, 0, "B");
    TestRoad first(n.graph[a], n.graph[b]), second(n.graph[b], n.graph[a]);
    // addCount is static and shared by every test in the run, so only its change across this test
    // is checked.
    const unsigned before = RoadGraph::addCount;

    Edge created, again, reversed;
    EXPECT_TRUE(RoadGraph::addRoad(n.graph, a, b, &first, created));
    // A second add in either direction returns false but hands back the existing edge; the
    // reversed handle still reports the direction asked, b to a.
    EXPECT_FALSE(RoadGraph::addRoad(n.graph, a, b, &second, again));
    EXPECT_FALSE(RoadGraph::addRoad(n.graph, b, a, &second, reversed));

    // addCount counts calls, not edges: three calls leave one edge.
    EXPECT_EQ(RoadGraph::addCount, before + 3);
    EXPECT_EQ(created, again);
    EXPECT_EQ(created, reversed);
    EXPECT_EQ(boost::source(reversed, n.graph), b);
    EXPECT_EQ(boost::target(reversed, n.graph), a);
    EXPECT_EQ(n.graph[created], &first);
    EXPECT_EQ(boost::num_edges(n.graph), 1u);
    // Only the add that made the edge told its nodes, in source then target order.
    EXPECT_EQ(n.log, (std::vector<std::string>{"add A", "add B"}));
}

TEST(RoadGraphEdges, AddEdgeLeavesTheSlotEmptyAndTellsNobody)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0), b = n.node(1, 0);
    const unsigned before = RoadGraph::addCount;
    Edge edge, again;
    EXPECT_TRUE(RoadGraph::addEdge(n.graph, a, b, edge));
    // addEdge also refuses a duplicate in reverse and hands back the edge it found.
    EXPECT_FALSE(RoadGraph::addEdge(n.graph, b, a, again));
    EXPECT_EQ(RoadGraph::addCount, before + 2);
    EXPECT_EQ(edge, again);
    EXPECT_EQ(n.graph[edge], nullptr);
    // The slot is null and the log empty: addEdge neither stores a road nor notifies the nodes.
    EXPECT_TRUE(n.log.empty());

    // The owner fills the slot afterwards; every handle of the edge sees it.
    TestRoad road(n.graph[a], n.graph[b]);
    n.graph[edge] = &road;
    // The slot set through one handle is read back through a handle looked up in the other
    // direction.
    EXPECT_EQ(n.graph[RoadGraph::getRoad(n.graph, b, a)], &road);
}

TEST(RoadGraphEdges, RemovingARoadLowersBothDegreesAndTellsSourceFirst)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0, 0, "A"), b = n.node(1, 0, 0, "B"), c = n.node(2, 0, 0, "C");
    n.road(a, b);
    n.road(b, c);
    EXPECT_EQ(n.nodeAt(b).getDegree(), 2u);
    n.log.clear();

    // Asked as (b, a), the removal tells B before A, so the order follows the arguments and not
    // the direction the road was added in.
    RoadGraph::removeRoad(n.graph, b, a);
    EXPECT_EQ(n.log, (std::vector<std::string>{"remove B", "remove A"}));
    EXPECT_EQ(n.nodeAt(a).getDegree(), 0u);
    EXPECT_EQ(n.nodeAt(b).getDegree(), 1u);
    EXPECT_FALSE(RoadGraph::hasRoad(n.graph, a, b));

    n.log.clear();
    // Removing a road that is already gone, or one that was never there (a to c), does nothing:
    // there is no log entry and b-c stays.
    RoadGraph::removeRoad(n.graph, a, b);
    RoadGraph::removeRoad(n.graph, a, c);
    EXPECT_TRUE(n.log.empty());
    EXPECT_EQ(boost::num_edges(n.graph), 1u);
}

TEST(RoadGraphEdges, RemoveEdgeTellsTheHandlesSourceThenTarget)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0, 0, "A"), b = n.node(1, 0, 0, "B");
    n.road(a, b);
    n.log.clear();
    // The handle was looked up as (b, a), so its source is B, and B is told first.
    RoadGraph::removeEdge(n.graph, RoadGraph::getRoad(n.graph, b, a));
    EXPECT_EQ(n.log, (std::vector<std::string>{"remove B", "remove A"}));
    EXPECT_EQ(boost::num_edges(n.graph), 0u);
}

TEST(RoadGraphEdges, LookupsAnswerInTheDirectionAsked)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0), b = n.node(1, 0), c = n.node(2, 0);
    const Edge ab = n.road(a, b);

    Edge found;
    // findRoad answers for the reverse direction with the same edge, oriented as asked.
    ASSERT_TRUE(RoadGraph::findRoad(n.graph, b, a, found));
    EXPECT_EQ(found, ab);
    EXPECT_EQ(boost::source(found, n.graph), b);
    EXPECT_EQ(boost::target(found, n.graph), a);
    EXPECT_TRUE(RoadGraph::hasRoad(n.graph, b, a));

    const Edge untouched = found;
    EXPECT_FALSE(RoadGraph::findRoad(n.graph, a, c, found));
    // On failure findRoad leaves its output handle untouched.
    EXPECT_EQ(slotOf(found), slotOf(untouched));
    EXPECT_FALSE(RoadGraph::hasRoad(n.graph, a, c));
}

TEST(RoadGraphEdges, GetRoadThrowsItemNotFoundForUnjoinedVertices)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0), b = n.node(1, 0);
    try
    {
        RoadGraph::getRoad(n.graph, a, b);
        FAIL() << "no exception";
    }
    catch (const Ogre::ItemIdentityException& e)
    {
        // The exception's description and source are both part of what callers can rely on.
        EXPECT_EQ(e.getDescription(), "Edge not found");
        EXPECT_EQ(e.getSource(), "RoadGraph::getRoad");
    }
}

namespace
{
/// The nodes of v's neighbours in out-edge order.
std::vector<NodeInterface*> neighbourNodes(const RoadGraph& graph, Vertex v)
{
    // adjacent_vertices walks the out-edges, so this gives the order the graph itself stores them
    // in.
    std::vector<NodeInterface*> nodes;
    for (Vertex w : boost::make_iterator_range(boost::adjacent_vertices(v, graph)))
        nodes.push_back(graph[w]);
    return nodes;
}

/// The vertex of graph that carries node.
Vertex vertexOf(const RoadGraph& graph, const NodeInterface* node)
{
    // A linear search by node pointer, which is how the copy tests find the copied centre, since a
    // copy has vertex handles of its own. It returns null_vertex when no vertex carries the node.
    for (Vertex v : boost::make_iterator_range(boost::vertices(graph)))
        if (graph[v] == node)
            return v;
    return RoadGraph::null_vertex();
}

/// A centre joined to neighbours added one by one, while unrelated vertices
/// come and go so that the heap hands out addresses out of order; the roads
/// are added in another order again.
struct Star
{
    Star()
    {
        // Twelve vertices are added and removed before any kept vertex exists, so that freed
        // storage is reused.
        std::vector<Vertex> passing;
        for (int i = 0; i < 12; ++i)
            passing.push_back(n.node(100, Ogre::Real(i)));
        for (Vertex v : passing)
            boost::remove_vertex(v, n.graph);
        for (int i = 0; i < 12; ++i)
        {
            neighbours.push_back(n.node(Ogre::Real(i), 5));
            // After neighbours 0, 3, 6 and 9, a stray vertex is added and removed at once, which
            // mixes freed and fresh storage between kept vertices.
            if (i % 3 == 0)
                boost::remove_vertex(n.node(100, 100), n.graph);
        }
        // A permutation of 0 to 11, so the road order differs from the order the neighbours were
        // added in.
        for (std::size_t i : {7, 2, 11, 0, 5, 9, 1, 4, 10, 3, 8, 6})
            n.road(centre, neighbours[i]);
    }

    // The neighbours' nodes in the order their vertices were made, which is the order the tests
    // expect adjacency to report.
    std::vector<NodeInterface*> neighbourNodes() const
    {
        std::vector<NodeInterface*> nodes;
        for (Vertex v : neighbours)
            nodes.push_back(n.graph[v]);
        return nodes;
    }

    // n must stay declared before centre, because members initialise in declaration order and
    // centre's initialiser calls n.node.
    TestNetwork n;
    Vertex centre = n.node(0, 0);
    std::vector<Vertex> neighbours;
};
}

TEST(RoadGraphEdges, NeighboursComeInTheOrderTheyWereAddedToTheGraph)
{
    Star star;
    // The roads were added starting with neighbour 7, yet adjacency follows vertex creation order.
    EXPECT_EQ(neighbourNodes(star.n.graph, star.centre), star.neighbourNodes());
    EXPECT_EQ(RoadGraph::getFirstAdjacent(star.n.graph, star.centre), star.neighbours[0]);
    EXPECT_EQ(RoadGraph::getSecondAdjacent(star.n.graph, star.centre), star.neighbours[1]);

    // A lookup or removal finds the edge whatever the order.
    RoadGraph::removeRoad(star.n.graph, star.neighbours[4], star.centre);
    EXPECT_FALSE(RoadGraph::hasRoad(star.n.graph, star.centre, star.neighbours[4]));
    EXPECT_TRUE(RoadGraph::hasRoad(star.n.graph, star.neighbours[5], star.centre));
    EXPECT_EQ(boost::out_degree(star.centre, star.n.graph), 11u);

    TestNetwork lone;
    const Vertex a = lone.node(0, 0), b = lone.node(1, 0);
    // With no neighbour the first adjacent is null_vertex. With one neighbour the second adjacent
    // is null_vertex.
    EXPECT_EQ(RoadGraph::getFirstAdjacent(lone.graph, a), RoadGraph::null_vertex());
    lone.road(a, b);
    EXPECT_EQ(RoadGraph::getSecondAdjacent(lone.graph, a), RoadGraph::null_vertex());
    EXPECT_FALSE(RoadGraph::hasRoad(lone.graph, a, RoadGraph::null_vertex()));
}

TEST(RoadGraphEdges, ACopyKeepsTheNeighbourOrderOfTheOriginal)
{
    Star star;
    // Both copy construction and copy assignment are checked.
    const RoadGraph copy(star.n.graph);
    RoadGraph copyOfCopy;
    copyOfCopy = copy;
    for (const RoadGraph* graph : std::initializer_list<const RoadGraph*>{&copy, &copyOfCopy})
    {
        const Vertex centre = vertexOf(*graph, star.n.graph[star.centre]);
        EXPECT_EQ(neighbourNodes(*graph, centre), star.neighbourNodes());
    }

    // A vertex added to the copy afterwards comes last.
    RoadGraph grown(star.n.graph);
    const Vertex centre = vertexOf(grown, star.n.graph[star.centre]);
    TestNode late(&grown, "late", Vector3::ZERO, nullptr);
    Edge edge;
    RoadGraph::addEdge(grown, centre, boost::add_vertex(&late, grown), edge);
    // An edge added to a copy goes after the copied ones, whatever the new vertex's storage.
    EXPECT_EQ(neighbourNodes(grown, centre).back(), &late);
}

TEST(RoadGraphEdges, CopySharesNodesAndRoadsInTheSameOrder)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0), b = n.node(1, 0), c = n.node(2, 0);
    // b-c is added before a-b, so the edge order can be told apart from the vertex order a, b, c.
    n.road(b, c);
    n.road(a, b);
    const RoadGraph copy(n.graph);

    std::vector<NodeInterface*> nodes, copiedNodes;
    for (Vertex v : boost::make_iterator_range(boost::vertices(n.graph)))
        nodes.push_back(n.graph[v]);
    for (Vertex v : boost::make_iterator_range(boost::vertices(copy)))
        copiedNodes.push_back(copy[v]);
    EXPECT_EQ(nodes, copiedNodes);

    std::vector<std::pair<NodeInterface*, RoadInterface*>> edges, copiedEdges;
    for (const Edge& e : boost::make_iterator_range(boost::edges(n.graph)))
        edges.emplace_back(n.graph[boost::source(e, n.graph)], n.graph[e]);
    for (const Edge& e : boost::make_iterator_range(boost::edges(copy)))
        copiedEdges.emplace_back(copy[boost::source(e, copy)], copy[e]);
    EXPECT_EQ(edges, copiedEdges);
    // The first edge listed runs from b: edges keep the order the roads were added in, and the
    // copy keeps it too.
    EXPECT_EQ(edges.front().first, n.graph[b]);
}

// ---------------------------------------------------------------------------
// Picking and snapping

TEST(RoadGraphQueries, FindNearestNodeNeedsADistanceStrictlyBelowTheLimit)
{
    TestNetwork n;
    Vertex out = RoadGraph::null_vertex();
    // The limit is compared with a squared distance. The node at 50 gives 50 x 50 = 2500, which is
    // not below 2500, so it is not found and the output stays null_vertex.
    EXPECT_FALSE(RoadGraph::findNearestNode(n.graph, Vector2(0, 0), 2500.0f, out));

    n.node(50, 0);
    EXPECT_FALSE(RoadGraph::findNearestNode(n.graph, Vector2(0, 0), 2500.0f, out));
    EXPECT_EQ(out, RoadGraph::null_vertex());

    // The candidates lie at 30, 30 and 40, giving squared distances 900, 900 and 1600, all below
    // the limit; of the tie, the vertex added first wins.
    const Vertex near = n.node(0, -30);
    n.node(30, 0); // as near as the one before: the earlier one wins
    n.node(0, 40);
    ASSERT_TRUE(RoadGraph::findNearestNode(n.graph, Vector2(0, 0), 2500.0f, out));
    EXPECT_EQ(out, near);
}

TEST(RoadGraphQueries, SnapToRoad)
{
    struct Case
    {
        const char* name;
        Vector2 node;
        Ogre::Real radius;
        bool snaps;
        Vector2 point;
        int road; // 0 the x-axis road, 1 the diagonal one
    };
    // The radius is strict. (4, 3) lies exactly 3 from the x-axis road and does not snap. (12, 1)
    // lies past the end, sqrt(5) ≈ 2.24 from (10, 0), and snaps to that end point. (20, 18) lies
    // sqrt(2) ≈ 1.41 from the diagonal at foot (19, 19).
    const Case cases[] = {
        {"perpendicular foot within the radius", {4, 2}, 3, true, {4, 0}, 0},
        {"perpendicular distance equal to the radius", {4, 3}, 3, false, {}, 0},
        {"past the end near the end point", {12, 1}, 3, true, {10, 0}, 0},
        {"before the start near the start point", {-1, 1}, 3, true, {0, 0}, 0},
        {"the nearer of two roads", {20, 18}, 5, true, {19, 19}, 1},
        {"nothing in reach", {50, -50}, 3, false, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestNetwork n;
        const Edge roads[] = {n.road(n.node(0, 0), n.node(10, 0)), n.road(n.node(10, 10), n.node(30, 30))};
        // A degenerate road at (5, 5). Several rows put the node nearer to it than to any other
        // road, so snapping to it would change their result.
        n.road(n.node(5, 5), n.node(5, 5)); // zero length: never snapped to
        const Vertex v = n.node(c.node.x, c.node.y);
        Vector2 point(-7, -7);
        Edge out;
        ASSERT_EQ(RoadGraph::snapToRoad(n.graph, v, c.radius, point, out), c.snaps);
        if (c.snaps)
        {
            EXPECT_NEAR(point.x, c.point.x, 1e-5);
            EXPECT_NEAR(point.y, c.point.y, 1e-5);
            EXPECT_EQ(out, roads[c.road]);
        }
        else
            EXPECT_EQ(point, Vector2(-7, -7));
    }
}

TEST(RoadGraphQueries, SnapToRoadFromANodeOnItsOwnRoadSnapsAtDistanceZero)
{
    TestNetwork n;
    const Vertex a = n.node(0, 0);
    // The road at z = 1 lies within the radius, but the node's own road is at distance 0 and wins.
    n.road(n.node(-5, 1), n.node(5, 1));
    const Edge own = n.road(a, n.node(0, 10));
    Vector2 point;
    Edge out;
    ASSERT_TRUE(RoadGraph::snapToRoad(n.graph, a, 2, point, out));
    EXPECT_EQ(out, own);
    EXPECT_EQ(point, Vector2(0, 0));
}

TEST(RoadGraphQueries, FindSegmentSnapFindsTheFirstRoadMetAlongTheSegment)
{
    struct Case
    {
        const char* name;
        Vector2 a, b;   // the candidate road
        Vector2 end;    // the segment runs from (0, 0) to end
        bool snaps;
        Vector2 point;
    };
    // A road end within the radius of the segment, or a road within the radius of the segment's
    // end, also counts. For example, the end (11, 0) lies 1 from the road at x = 12, within radius
    // 2, and snaps to its foot (12, 0).
    const Case cases[] = {
        {"crossing", {5, -5}, {5, 5}, {10, 0}, true, {5, 0}},
        {"road end beside the segment", {4, 1}, {4, 20}, {10, 0}, true, {4, 1}},
        {"segment end beside the road", {12, -5}, {12, 5}, {11, 0}, true, {12, 0}},
        {"parallel road off to the side", {0, 5}, {10, 5}, {10, 0}, false, {}},
        {"road behind the start", {-5, -5}, {-5, 5}, {10, 0}, false, {}},
        {"road beyond the end", {15, -5}, {15, 5}, {10, 0}, false, {}},
        {"zero-length road", {5, 5}, {5, 5}, {10, 0}, false, {}},
        {"zero-length segment", {5, -5}, {5, 5}, {0, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestNetwork n;
        const Vertex s = n.node(0, 0);
        const Vertex e = n.node(c.end.x, c.end.y);
        // This road crosses nothing, but it is built so that a road at the start can never be what
        // the snap finds.
        n.road(s, n.node(-3, 3));   // attached to the start: ignored
        const Edge road = n.road(n.node(c.a.x, c.a.y), n.node(c.b.x, c.b.y));
        Vector2 point(-7, -7);
        Edge out;
        ASSERT_EQ(RoadGraph::snapSegment(n.graph, s, e, 2, point, out), c.snaps);
        if (c.snaps)
        {
            EXPECT_NEAR(point.x, c.point.x, 1e-5);
            EXPECT_NEAR(point.y, c.point.y, 1e-5);
            EXPECT_EQ(out, road);
        }
        else
            EXPECT_EQ(point, Vector2(-7, -7));
    }
}

TEST(RoadGraphQueries, FindSegmentSnapPrefersTheNearerCrossingWhateverTheRoadOrder)
{
    TestNetwork n;
    const Vertex s = n.node(0, 0);
    // The farther road is added first, so the nearer crossing wins by distance and not by order.
    const Edge far = n.road(n.node(8, -5), n.node(8, 5));
    const Edge near = n.road(n.node(3, -5), n.node(3, 5));
    Vector2 point;
    Edge out;
    ASSERT_TRUE(RoadGraph::findSegmentSnap(n.graph, {s}, Vector2(10, 0), 1, point, out));
    EXPECT_EQ(out, near);
    EXPECT_EQ(point, Vector2(3, 0));
    EXPECT_NE(out, far);

    // With an empty list of start vertices nothing is snapped.
    EXPECT_FALSE(RoadGraph::findSegmentSnap(n.graph, {}, Vector2(10, 0), 1, point, out));
}

TEST(RoadGraphQueries, HasCrossing)
{
    struct Case
    {
        const char* name;
        Vector2 a, b; // the other road; the segment runs from (0, 0) to (10, 0)
        bool crosses;
    };
    // Touching counts at the segment's end point but not at its start, and a collinear overlap is
    // not a crossing.
    const Case cases[] = {
        {"crossing in the middle", {5, -5}, {5, 5}, true},
        {"parallel", {0, 1}, {10, 1}, false},
        {"collinear and overlapping", {2, 0}, {8, 0}, false},
        {"road ending on the segment", {5, 0}, {5, 5}, true},
        {"road starting at the segment's end point", {10, 0}, {10, 5}, true},
        {"segment ending on the road", {10, -5}, {10, 5}, true},
        {"road starting at the segment's start point", {0, 0}, {0, 5}, false},
        {"short of the segment", {5, 1}, {5, 5}, false},
        {"past the segment's end", {11, -5}, {11, 5}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestNetwork n;
        const Vertex u = n.node(0, 0), v = n.node(10, 0);
        n.road(n.node(c.a.x, c.a.y), n.node(c.b.x, c.b.y));
        EXPECT_EQ(RoadGraph::hasCrossing(n.graph, u, v), c.crosses);
    }
}

TEST(RoadGraphQueries, HasCrossingIgnoresRoadsAttachedToEitherEnd)
{
    TestNetwork n;
    const Vertex u = n.node(0, 0), v = n.node(10, 0);
    // Each of these roads meets the segment only at u or v, and the u-v road overlaps it entirely,
    // yet none counts.
    n.road(u, n.node(5, -5));
    n.road(n.node(5, 5), u);
    n.road(v, n.node(5, 5));
    n.road(u, v);
    EXPECT_FALSE(RoadGraph::hasCrossing(n.graph, u, v));
}

// ---------------------------------------------------------------------------
// Where a grown road ends

namespace
{
/// A secondary road grown from (0, 0) towards (10, 0) with snap radius 1.
struct Growth
{
    // n comes first because from's initialiser calls n.node.
    TestNetwork n;
    Vertex from = n.node(0, 0);
    Vector2 target{10, 0};
    Ogre::Real radius = 1;
    Vector3 point{-7, -7, -7};
    Vertex node = RoadGraph::null_vertex();
    Edge road;

    // The tests read the result 0 as nothing reached, 1 as ending on g.road at g.point, and 2 as
    // ending at g.node.
    int snap() { return RoadGraph::snapNewRoad(n.graph, from, target, radius, point, node, road); }
};
}

TEST(RoadGraphSnapNewRoad, NothingNearLeavesTheOutputs)
{
    Growth g;
    g.n.road(g.n.node(0, 5), g.n.node(10, 5));
    g.n.road(g.from, g.n.node(-5, 0));
    // The parallel road lies 5 away, beyond radius 1, and the road from the start is ignored.
    EXPECT_EQ(g.snap(), 0);
    EXPECT_EQ(g.point, Vector3(-7, -7, -7));
    EXPECT_EQ(g.node, RoadGraph::null_vertex());
}

TEST(RoadGraphSnapNewRoad, AVertexInTheCorridorBehindARoadGivesWayToTheCrossing)
{
    Growth g;
    const Edge crossed = g.n.road(g.n.node(3, -5), g.n.node(3, 5));
    // The vertex at (7, 0.5) is within the corridor but beyond the crossing at x = 3, which ends
    // the growth first.
    const Vertex inCorridor = g.n.node(7, 0.5f);
    g.n.road(inCorridor, g.n.node(7, 8));
    EXPECT_EQ(g.snap(), RoadGraph::SNAP_ROAD);
    EXPECT_EQ(g.road, crossed);
    EXPECT_FLOAT_EQ(g.point.x, 3);
}

TEST(RoadGraphSnapNewRoad, TheGrowthThatCrossedItsCellsBoundaryEndsAtTheBoundaryInstead)
{
    // Y grows past X, a boundary point joined earlier by the grown road Z-X,
    // which lies in the corridor behind the boundary road L-N.
    TestNetwork n;
    const CrossedBoundary cell(n, false);
    n.road(cell.Z, cell.X);
    const Vector2 y = n.graph[cell.Y]->getPosition2D();
    // The target lies 5% past X along the line from Y through X.
    const Vector2 target = y + 1.05f * (n.graph[cell.X]->getPosition2D() - y);
    Vector3 point;
    Vertex node = RoadGraph::null_vertex();
    Edge road;
    ASSERT_EQ(RoadGraph::snapNewRoad(n.graph, cell.Y, target, 8, point, node, road), RoadGraph::SNAP_NODE);
    EXPECT_EQ(node, cell.N);
    // The boundary junction N is chosen instead of X, and the road to it crosses nothing.
    EXPECT_FALSE(RoadGraph::hasCrossing(n.graph, cell.Y, node));
}

TEST(RoadGraphSnapNewRoad, AnEndAcrossAnotherRoadGivesWayToThePointOnTheRoad)
{
    // The crossing lies within 5.0 of the primary road's end (6, 4), but
    // the road to that end would cross the road at x = 3.
    Growth g;
    const Edge primary = g.n.primaryRoad(g.n.node(6, -40), g.n.node(6, 4));
    g.n.road(g.n.node(3, 1.2f), g.n.node(3, 3));
    EXPECT_EQ(g.snap(), RoadGraph::SNAP_ROAD);
    EXPECT_EQ(g.road, primary);
    EXPECT_FLOAT_EQ(g.point.x, 6);
    EXPECT_FLOAT_EQ(g.point.z, 0);
}

TEST(RoadGraphSnapNewRoad, TwoRoadsCrossingOnTheSegmentBlockIt)
{
    Growth g;
    // Both roads cross the segment at (5, 0), since (3, -5)-(7, 5) passes x = 5 at z = 0. The
    // growth is blocked and every output keeps its sentinel.
    g.n.road(g.n.node(5, -5), g.n.node(5, 5));
    g.n.road(g.n.node(3, -5), g.n.node(7, 5));
    EXPECT_EQ(g.snap(), RoadGraph::SNAP_BLOCKED);
    EXPECT_EQ(g.point, Vector3(-7, -7, -7));
    EXPECT_EQ(g.node, RoadGraph::null_vertex());
}

TEST(RoadGraphSnapNewRoad, TheNearestVertexInTheCorridorWins)
{
    Growth g;
    // Both candidates lie 0.5 off the line; the one at x = 4 is nearer the start than the one at x
    // = 8.
    const Vertex nearer = g.n.node(4, 0.5f);
    g.n.road(g.n.node(8, -0.5f), g.n.node(8, -8));
    g.n.road(nearer, g.n.node(4, 8));
    EXPECT_EQ(g.snap(), 2);
    EXPECT_EQ(g.node, nearer);
}

TEST(RoadGraphSnapNewRoad, AVertexJustPastTheTargetIsTaken)
{
    Growth g;
    // The vertex lies 0.5 past the target and 0.6 off the line.
    const Vertex past = g.n.node(10.5f, 0.6f);
    g.n.road(past, g.n.node(20, 0.6f));
    EXPECT_EQ(g.snap(), 2);
    EXPECT_EQ(g.node, past);
}

TEST(RoadGraphSnapNewRoad, CrossingAPrimaryRoadFarFromItsEndsGivesThePointWithInterpolatedHeight)
{
    Growth g;
    // The third argument is the height. The crossing at z = 0 lies midway between ends at heights
    // 10 and 30, so its height is 20.
    const Edge primary = g.n.primaryRoad(g.n.node(6, -20, 10), g.n.node(6, 20, 30));
    EXPECT_EQ(g.snap(), 1);
    EXPECT_EQ(g.road, primary);
    EXPECT_FLOAT_EQ(g.point.x, 6);
    EXPECT_FLOAT_EQ(g.point.y, 20);
    EXPECT_FLOAT_EQ(g.point.z, 0);
    EXPECT_EQ(g.node, RoadGraph::null_vertex());
}

TEST(RoadGraphSnapNewRoad, CrossingWithinFiveOfAPrimaryRoadsEndSnapsToIt)
{
    Growth g;
    // The end lies 4 from the crossing (6, 0), within 5, so the growth ends at the junction and no
    // point is written.
    const Vertex end = g.n.node(6, 4);
    g.n.primaryRoad(g.n.node(6, -40), end);
    EXPECT_EQ(g.snap(), 2);
    EXPECT_EQ(g.node, end);
    EXPECT_EQ(g.point, Vector3(-7, -7, -7));
}

TEST(RoadGraphSnapNewRoad, CrossingASecondaryRoadSnapsToAnEndOnlyWithinTheSnapRadius)
{
    Growth near;
    // The end lies 0.8 from the crossing, within radius 1. In the second case it lies 4 away, so
    // the growth ends on the road instead.
    const Vertex end = near.n.node(6, 0.8f);
    near.n.road(near.n.node(6, -20), end);
    EXPECT_EQ(near.snap(), 2);
    EXPECT_EQ(near.node, end);

    Growth far;
    const Edge road = far.n.road(far.n.node(6, -20), far.n.node(6, 4));
    EXPECT_EQ(far.snap(), 1);
    EXPECT_EQ(far.road, road);
    EXPECT_FLOAT_EQ(far.point.x, 6);
}

TEST(RoadGraphSnapNewRoad, TheNearerOfASecondaryAndAPrimaryCrossingWins)
{
    Growth g;
    // The primary crossing at x = 4 comes before the secondary one at x = 7.
    const Edge primary = g.n.primaryRoad(g.n.node(4, -20), g.n.node(4, 20));
    g.n.road(g.n.node(7, -20), g.n.node(7, 20));
    EXPECT_EQ(g.snap(), 1);
    EXPECT_EQ(g.road, primary);
    EXPECT_FLOAT_EQ(g.point.x, 4);
}

TEST(RoadGraphSnapNewRoad, RoadsFromTheStartAreNotCrossings)
{
    Growth g;
    // Both roads meet the segment only at its start vertex.
    g.n.road(g.from, g.n.node(5, -5));
    g.n.road(g.n.node(0, 5), g.from);
    EXPECT_EQ(g.snap(), 0);
}

TEST(RoadGraphSnapNewRoad, APrimaryVertexInTheCorridorIsTakenWhenNothingIsCrossed)
{
    Growth g;
    // Nothing crosses the segment, so the primary junction 0.5 off the line near the target is
    // taken.
    const Vertex junction = g.n.node(9, 0.5f);
    g.n.primaryRoad(junction, g.n.node(30, 0.5f));
    EXPECT_EQ(g.snap(), 2);
    EXPECT_EQ(g.node, junction);
}

TEST(RoadGraphSnapNewRoad, ATargetNextToARoadEndsOnTheRoad)
{
    Growth g;
    g.target = Vector2(10, 0);
    // The target lies 0.5 from the road. The foot (10.5, 0) lies midway between ends at heights 0
    // and 8, so the height is 4.
    const Edge road = g.n.road(g.n.node(10.5f, -20, 0), g.n.node(10.5f, 20, 8));
    EXPECT_EQ(g.snap(), 1);
    EXPECT_EQ(g.road, road);
    EXPECT_FLOAT_EQ(g.point.x, 10.5f);
    EXPECT_FLOAT_EQ(g.point.y, 4);
    EXPECT_FLOAT_EQ(g.point.z, 0);
}

TEST(RoadGraphSnapNewRoad, EachRuleThatGrowthReliesOnDecidesItsOwnCase)
{
    // Each row turns out otherwise when its rule is changed. The expected
    // node or road is made by the row itself.
    struct Expected
    {
        // Only the field that matches result is compared; the other keeps its default.
        int result;
        Vertex node = RoadGraph::null_vertex();
        Edge road{};
    };
    struct Rule
    {
        const char* name;
        std::function<Expected(TestNetwork&)> build;
        // The snap radius for the row's growth; most rows use 1, and one row uses 2.
        Ogre::Real radius = 1;
    };
    // These helpers build an Expected with just a node or just a road set.
    const auto node = [](int result, Vertex v) { Expected e{result}; e.node = v; return e; };
    const auto road = [](int result, Edge edge) { Expected e{result}; e.road = edge; return e; };
    // In the rows on primary vertices, 0.5 r / L with r = 1 and L = 10 is 0.05 of the segment. A
    // junction at x = 5 therefore lets a crossing up to x = 5.5 count, so x = 5.4 is taken and x =
    // 5.6 is not.
    const Rule rules[] = {
        {"the crossing searches share their limit: a nearer secondary crossing keeps a farther "
         "primary one out",
            [&](TestNetwork& n) {
                const Edge secondary = n.road(n.node(4, -20), n.node(4, 20));
                n.primaryRoad(n.node(7, -20), n.node(7, 20));
                return road(1, secondary);
            }},
        {"a primary vertex in the corridor lets a crossing up to 0.5 r / L past it count",
            [&](TestNetwork& n) {
                n.primaryRoad(n.node(5, 0.5f), n.node(5, 30));
                return road(1, n.road(n.node(5.4f, -20), n.node(5.4f, 20)));
            }},
        {"but not a crossing further past it",
            [&](TestNetwork& n) {
                const Vertex junction = n.node(5, 0.5f);
                n.primaryRoad(junction, n.node(5, 30));
                n.road(n.node(5.6f, -20), n.node(5.6f, 20));
                return node(2, junction);
            }},
        {"a primary vertex whose road would cross leaves the crossing search the whole segment",
            [&](TestNetwork& n) {
                // The road to (4, 1.5) crosses A-B; the one to A-B near (6, 0)
                // crosses nothing.
                n.primaryRoad(n.node(4, 1.5f), n.node(4, 10));
                return road(1, n.road(n.node(1, 3), n.node(11, -3)));
            },
            2},
        {"t <= limit: of two corridor vertices equally far along, the later one",
            [&](TestNetwork& n) {
                n.road(n.node(5, 0.5f), n.node(5, 8));
                const Vertex later = n.node(5, -0.5f);
                n.road(later, n.node(5, -8));
                return node(2, later);
            }},
        {"limit starts at exactly 1: a corridor vertex short of the target is in the corridor",
            [&](TestNetwork& n) {
                const Vertex shortOf = n.node(9.5f, 0.9f);
                n.road(shortOf, n.node(9.5f, 8));
                return node(2, shortOf);
            }},
        {"limit starts at exactly 1: a vertex past the target is not in the corridor",
            [&](TestNetwork& n) {
                n.road(n.node(10.5f, 0.9f), n.node(10.5f, 8));
                return Expected{0};
            }},
        {"past the target only while limit is exactly 1: a corridor vertex beats a later one "
         "next to the target",
            [&](TestNetwork& n) {
                const Vertex inCorridor = n.node(5, 0.5f);
                n.road(inCorridor, n.node(5, 8));
                n.road(n.node(10.3f, 0.2f), n.node(10.3f, 8));
                return node(2, inCorridor);
            }},
        {"dT <= dS: a crossing midway between a primary road's ends snaps to its target",
            [&](TestNetwork& n) {
                const Vertex end = n.node(5, 3);
                n.primaryRoad(n.node(5, -3), end);
                return node(2, end);
            }},
        {"the nearest-road searches share their distance: a nearer secondary road keeps a farther "
         "primary one out",
            [&](TestNetwork& n) {
                const Edge secondary = n.road(n.node(10.3f, -20), n.node(10.3f, 20));
                n.primaryRoad(n.node(10.6f, -20), n.node(10.6f, 20));
                return road(1, secondary);
            }},
    };
    for (const Rule& rule : rules)
    {
        SCOPED_TRACE(rule.name);
        Growth g;
        g.radius = rule.radius;
        // The row builds its roads in the growth's network before snapping and returns what it
        // expects.
        const Expected expected = rule.build(g.n);
        ASSERT_EQ(g.snap(), expected.result);
        // Results other than 1 and 2 have no node or road to compare.
        if (expected.result == 2)
        {
            EXPECT_EQ(g.node, expected.node);
        }
        if (expected.result == 1)
        {
            EXPECT_EQ(g.road, expected.road);
        }
    }
}

TEST(RoadGraphQueries, FindSegmentSnapLooksForARoadBesideTheEndOnlyWhileNothingLiesOnTheSegment)
{
    // From (0, 0) to (10, 0) with radius 3: a road crossing at 0.99 of the
    // way, then a road whose foot point from the end lies 0.98 of the
    // segment's length from the start, beside the end but never within the
    // radius of the segment before 0.99.
    TestNetwork n;
    const Vertex s = n.node(0, 0);
    // The crossing sits at 0.99 of the way along, and the beside-the-end road is never closer than
    // the radius before that point.
    const Edge crossing = n.road(n.node(9.9f, -20), n.node(9.9f, 20));
    n.road(n.node(-1.75f, 0.25f), n.node(12, 3));
    Vector2 point;
    Edge out;
    ASSERT_TRUE(RoadGraph::findSegmentSnap(n.graph, {s}, Vector2(10, 0), 3, point, out));
    EXPECT_EQ(out, crossing);
    EXPECT_NEAR(point.x, 9.9f, 1e-5);
}

// ---------------------------------------------------------------------------
// Degenerate networks: every query ends with an answer, reads nothing out of
// range and never loops.


TEST(RoadGraphDegenerate, QueriesAnswerWithoutFault)
{
    for (const DegenerateNetwork& network : degenerateNetworks())
    {
        SCOPED_TRACE(network.name);
        TestNetwork n;
        network.build(n);
        // probe and other stand on the same point, so every segment query here also runs on a
        // zero-length segment.
        const Vertex probe = n.node(1, 1);
        const Vertex other = n.node(1, 1);
        Vertex vertex;
        Vector2 point2;
        Vector3 point3;
        Edge edge;
        RoadGraph::findNearestNode(n.graph, Vector2(1, 1), 100, vertex);
        RoadGraph::snapToRoad(n.graph, probe, 2, point2, edge);
        RoadGraph::snapSegment(n.graph, probe, other, 2, point2, edge);
        RoadGraph::findSegmentSnap(n.graph, {probe}, Vector2(6, 1), 2, point2, edge);
        RoadGraph::hasCrossing(n.graph, probe, other);
        // The target equals the start's position, so this growth has length zero.
        RoadGraph::snapNewRoad(n.graph, probe, Vector2(1, 1), 2, point3, vertex, edge);
        const int snapped = RoadGraph::snapNewRoad(n.graph, probe, Vector2(6, 1), 2, point3, vertex, edge);
        // Whatever the network, the result stays within the declared snap codes.
        EXPECT_GE(snapped, RoadGraph::SNAP_FREE);
        EXPECT_LE(snapped, RoadGraph::SNAP_BLOCKED);
    }
}
