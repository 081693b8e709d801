/*
 * Tests of SimpleNode: how it places itself on terrain, the corner pairs it computes for each road
 * at a junction, and the fan surface it builds over the junction. Each test builds a graph through
 * SecondaryNetwork, calls buildSurfaces (node corners first, then road geometry), and reads back
 * getJunctionCorners, getVertices and getIndices. A node's vertex list is flat floats, eight per
 * vertex (position, normal, u, v), and surfaceOf splits it into records. Terrain is a single
 * installed query that SlopeTerrain sets for its own lifetime only. Logging tests create the
 * headless engine before capturing, then count the critical line a failed corner lookup writes.
 */
#include "SecondaryNetwork.h"

#include "roadnet/graph/TerrainQuery.h"

#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Ogre::Real;
using Ogre::Vector3;
using Corners = std::pair<Vector3, Vector3>;

// The exact message a corner lookup for an unknown road logs; the tests count it at critical
// level.
const char* const notFound = "Error: SimpleNode road not found.";

// Returns an AssertionResult rather than a bool so a failure prints both vectors; points within
// 1e-4 of each other count as equal.
testing::AssertionResult near(const Vector3& expected, const Vector3& actual)
{
    if (expected.distance(actual) < 1e-4f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

/// One vertex of a surface list.
struct SurfaceVertex
{
    Vector3 position;
    Vector3 normal;
    // u and v are the last two floats of each record; the fan tests check v of the centre vertex.
    Real u, v;
};

// Walks the list in steps of eight floats, so a trailing partial record is dropped rather than
// read past the end.
std::vector<SurfaceVertex> surfaceOf(const SimpleNode& node)
{
    std::vector<SurfaceVertex> out;
    const MeshBuilder::VertexList& list = node.getVertices();
    for (std::size_t i = 0; i + 8 <= list.size(); i += 8)
        out.push_back({Vector3(&list[i]), Vector3(&list[i + 3]), list[i + 6], list[i + 7]});
    return out;
}

/// A plane terrain y = 0.5 x + 7 over the square [0, 100] x [0, 100],
/// installed while it lives.
class SlopeTerrain : public TerrainQuery
{
public:
    // Installing makes this the terrain every SimpleNode asks; the destructor uninstalls it, so
    // tests that have no SlopeTerrain see no terrain.
    SlopeTerrain() { TerrainQuery::install(this); }
    ~SlopeTerrain() override { TerrainQuery::install(nullptr); }

    bool getTerrainHeight(Real x, Real& y, Real z) override
    {
        // Outside the square it reports no height and leaves y untouched, which the placement
        // tests rely on.
        if (x < 0 || x > 100 || z < 0 || z > 100)
            return false;
        y = 0.5f * x + 7;
        return true;
    }
};
} // namespace

// ---------------------------------------------------------------------------
// Placement

TEST(SimpleNodePlacement, WithoutTerrainTheNodeStaysWhereItWas)
{
    RoadGraph graph;
    SimpleNode unplaced(&graph);
    // A node built from only a graph stands at the origin.
    EXPECT_EQ(Vector3::ZERO, unplaced.getPosition3D());
    // Without terrain, a ground position cannot be lifted to 3D, so both 2D constructors leave the
    // node at zero.
    EXPECT_EQ(Vector3::ZERO, SimpleNode(&graph, Ogre::Vector2(3, 4)).getPosition3D());
    EXPECT_EQ(Vector3::ZERO, SimpleNode(&graph, 3, 4).getPosition3D());

    SimpleNode placed(&graph, Vector3(1, 2, 3));
    // setPosition2D reports failure and, as the next checks show, keeps the old 3D position.
    EXPECT_FALSE(placed.setPosition2D(5, 6));
    EXPECT_FALSE(placed.setPosition2D(Ogre::Vector2(5, 6)));
    EXPECT_EQ(Vector3(1, 2, 3), placed.getPosition3D());
    // The 2D position is the ground pair (x, z), here (1, 3).
    EXPECT_EQ(Ogre::Vector2(1, 3), placed.getPosition2D());
    EXPECT_EQ(&graph, placed.graph);
}

TEST(SimpleNodePlacement, GroundPointsStandTwelveAboveTheTerrain)
{
    SlopeTerrain terrain;
    RoadGraph graph;
    // Terrain at x = 10 is 0.5 × 10 + 7 = 12, and the node stands 12 above it, at y = 24.
    EXPECT_EQ(Vector3(10, 24, 20), SimpleNode(&graph, Ogre::Vector2(10, 20)).getPosition3D());
    EXPECT_EQ(Vector3(40, 39, 30), SimpleNode(&graph, 40, 30).getPosition3D());
    // x = -1 lies outside the terrain square, so the node falls back to the origin.
    EXPECT_EQ(Vector3::ZERO, SimpleNode(&graph, -1, 30).getPosition3D());

    SimpleNode node(&graph, Vector3(1, 2, 3));
    EXPECT_TRUE(node.setPosition2D(Ogre::Vector2(60, 50)));
    EXPECT_EQ(Vector3(60, 49, 50), node.getPosition3D());
    // x = 150 is off the terrain: the call fails and the node keeps (60, 49, 50).
    EXPECT_FALSE(node.setPosition2D(150, 50));
    EXPECT_EQ(Vector3(60, 49, 50), node.getPosition3D());
    // setPosition3D skips the terrain and takes the height as given.
    node.setPosition3D(7, 8, 9);
    EXPECT_EQ(Vector3(7, 8, 9), node.getPosition3D());
}

// ---------------------------------------------------------------------------
// Corners of the Part's shapes

TEST(SimpleNodeCorners, DeadEndPairLiesWidthBehindAndToEitherSide)
{
    SecondaryNetwork n;
    SimpleNode& end = n.node(10, 20, 5);
    // node takes (x, z, y): the ground step (3, 4) has length 5, giving direction (0.6, 0.8).
    SimpleNode& other = n.node(13, 24, 9); // ground direction (0.6, 0.8)
    n.road(end, other, 3);
    n.buildSurfaces();

    const Corners pair = end.getJunctionCorners(n.edge(end, other));
    // 3 behind: (8.2, 17.6); 3 to the left (-0.8, 0.6) and to the right.
    EXPECT_TRUE(near(Vector3(5.8f, 5, 19.4f), pair.first));
    // (8.2, 17.6) plus 3 × (0.8, -0.6) gives (10.6, 15.8); both corners take the dead end's own
    // height 5, not its neighbour's.
    EXPECT_TRUE(near(Vector3(10.6f, 5, 15.8f), pair.second));
    // A dead end has corners but no junction surface.
    EXPECT_TRUE(end.getVertices().empty());
    EXPECT_TRUE(end.getIndices().empty());
}

TEST(SimpleNodeCorners, RightAngleGetsACornerInsideAndOneOutsideAndATwoTriangleFan)
{
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0, 1);
    SimpleNode& east = n.node(10, 0, 3);
    SimpleNode& north = n.node(0, 10, -2);
    n.road(centre, east, 2);
    n.road(north, centre, 2);
    n.buildSurfaces();

    // Width 2 offsets both roads by 2 in x and z; the corners take the centre's height 1, not the
    // neighbours' heights 3 and -2.
    const Vector3 inside(2, 1, 2), outside(-2, 1, -2);
    const Corners eastPair = centre.getJunctionCorners(n.edge(centre, east));
    const Corners northPair = centre.getJunctionCorners(n.edge(north, centre));
    EXPECT_TRUE(near(inside, eastPair.first));
    EXPECT_TRUE(near(outside, eastPair.second));
    // The north road runs from north to centre, yet seen from the centre its pair is outside then
    // inside, mirroring the east pair.
    EXPECT_TRUE(near(outside, northPair.first));
    EXPECT_TRUE(near(inside, northPair.second));

    const std::vector<SurfaceVertex> fan = surfaceOf(centre);
    ASSERT_EQ(6u, fan.size());
    // No vertex is shared: each triangle has three vertices of its own.
    EXPECT_EQ((MeshBuilder::IndexList{0, 1, 2, 3, 4, 5}), centre.getIndices());
    for (int t = 0; t < 2; ++t)
    {
        // Each triangle is a road's corner pair followed by the centre.
        const SurfaceVertex* tri = &fan[3 * t];
        const Corners drawn(tri[0].position, tri[1].position);
        EXPECT_TRUE(drawn == eastPair || drawn == northPair) << "triangle " << t;
        EXPECT_EQ(centre.getPosition3D(), tri[2].position);
        // The centre's v is zero here because the midpoint of an inside and outside corner pair is
        // the centre itself.
        const Real expectedUV[3][2] = {{1, 0}, {0, 0}, {0.5f, 0}};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(Vector3::UNIT_Y, tri[k].normal);
            EXPECT_EQ(expectedUV[k][0], tri[k].u);
            EXPECT_EQ(expectedUV[k][1], tri[k].v);
        }
    }
}

TEST(SimpleNodeCorners, StraightOnPairsLieAcrossTheRoadThroughTheNode)
{
    SecondaryNetwork n;
    SimpleNode& centre = n.node(5, 5, 2);
    SimpleNode& east = n.node(15, 5);
    SimpleNode& west = n.node(-5, 5);
    n.road(centre, east, 3);
    n.road(west, centre, 3);
    n.buildSurfaces();

    const Corners eastPair = centre.getJunctionCorners(n.edge(centre, east));
    const Corners westPair = centre.getJunctionCorners(n.edge(centre, west));
    // Corners lie 3 to either side of the node across the road; the west pair lists the same
    // points in the other order.
    EXPECT_TRUE(near(Vector3(5, 2, 8), eastPair.first));
    EXPECT_TRUE(near(Vector3(5, 2, 2), eastPair.second));
    EXPECT_TRUE(near(Vector3(5, 2, 2), westPair.first));
    EXPECT_TRUE(near(Vector3(5, 2, 8), westPair.second));
}

TEST(SimpleNodeCorners, APrimaryRoadGivesCornersButNoSurface)
{
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0, 1);
    SimpleNode& east = n.node(10, 0);
    SimpleNode& north = n.node(0, 10);
    n.road(centre, east, 2);
    const RoadGraph::Edge primary = n.primaryRoad(north, centre, 2);
    n.buildSurfaces();

    EXPECT_TRUE(near(Vector3(2, 1, 2), centre.getJunctionCorners(n.edge(centre, east)).first));
    // The primary road still gets corners, at the outside of the right angle.
    EXPECT_TRUE(near(Vector3(-2, 1, -2), centre.getJunctionCorners(primary).first));
    // A junction touching a primary road gets no fan.
    EXPECT_TRUE(centre.getVertices().empty());
    EXPECT_TRUE(centre.getIndices().empty());
}

// ---------------------------------------------------------------------------
// Three-way junctions

/// The order in which the three outer nodes of a T junction are made; the
/// order of a node's neighbours, and so the road the corner walk starts
/// with, follows the nodes' handles.
class SimpleNodeTJunction : public testing::TestWithParam<std::vector<int>>
{
protected:
    /// A road of throughWidth from west to east through the centre and a side
    /// road of sideWidth to the north.
    void build(Real throughWidth, Real sideWidth)
    {
        // Positions are in (x, y, z), while node takes (x, z, y), hence the reordering below.
        const Vector3 at[3] = {Vector3(-10, 0, 0), Vector3(10, 0, 0), Vector3(0, 0, 10)};
        SimpleNode* made[3];
        // Nodes are made in the parameter's order but stored by role, so west, east and north keep
        // their places whatever handles they get.
        for (int i : GetParam())
            made[i] = &n.node(at[i].x, at[i].z, at[i].y);
        west = made[0];
        east = made[1];
        north = made[2];
        // The centre is always made last and sits at height 3, which every corner takes.
        centre = &n.node(0, 0, 3);
        n.road(*west, *centre, throughWidth);
        n.road(*centre, *east, throughWidth);
        n.road(*centre, *north, sideWidth);
        n.buildSurfaces();
    }

    Corners pairTo(const SimpleNode* end) { return centre->getJunctionCorners(n.edge(*centre, *end)); }

    SecondaryNetwork n;
    SimpleNode* west = nullptr;
    SimpleNode* east = nullptr;
    SimpleNode* north = nullptr;
    SimpleNode* centre = nullptr;
};

TEST_P(SimpleNodeTJunction, SideRoadEndsAtTheEdgesOfAWiderThroughRoad)
{
    build(4, 2);
    // The through road's pair lies straight across it at the centre: 4 to either side.
    EXPECT_TRUE(near(Vector3(0, 3, 4), pairTo(east).first));
    EXPECT_TRUE(near(Vector3(0, 3, -4), pairTo(east).second));
    EXPECT_TRUE(near(Vector3(0, 3, -4), pairTo(west).first));
    EXPECT_TRUE(near(Vector3(0, 3, 4), pairTo(west).second));
    // The side road stops at the through road's edge z = 4, its corners 2 to either side.
    EXPECT_TRUE(near(Vector3(-2, 3, 4), pairTo(north).first));
    EXPECT_TRUE(near(Vector3(2, 3, 4), pairTo(north).second));
    // No fan is built for a T junction whose opposite roads run through.
    EXPECT_TRUE(centre->getVertices().empty());
    EXPECT_TRUE(centre->getIndices().empty());
}

TEST_P(SimpleNodeTJunction, WithEqualWidthsTheOppositeRoadsRunThrough)
{
    build(3, 3);
    EXPECT_TRUE(near(Vector3(0, 3, 3), pairTo(east).first));
    EXPECT_TRUE(near(Vector3(0, 3, -3), pairTo(east).second));
    EXPECT_TRUE(near(Vector3(0, 3, -3), pairTo(west).first));
    EXPECT_TRUE(near(Vector3(0, 3, 3), pairTo(west).second));
    EXPECT_TRUE(near(Vector3(-3, 3, 3), pairTo(north).first));
    EXPECT_TRUE(near(Vector3(3, 3, 3), pairTo(north).second));
    EXPECT_TRUE(centre->getVertices().empty());
}

TEST_P(SimpleNodeTJunction, NarrowerThroughRoadStillRunsThrough)
{
    build(1, 2.5f);
    EXPECT_TRUE(near(Vector3(0, 3, 1), pairTo(east).first));
    EXPECT_TRUE(near(Vector3(0, 3, -1), pairTo(east).second));
    EXPECT_TRUE(near(Vector3(-2.5f, 3, 1), pairTo(north).first));
    // The side road still ends at z = 1, the edge of the narrower through road, with its own
    // half-spacing of 2.5.
    EXPECT_TRUE(near(Vector3(2.5f, 3, 1), pairTo(north).second));
}

// All six creation orders, so the results must not depend on which neighbour the corner walk meets
// first.
INSTANTIATE_TEST_SUITE_P(CreationOrders, SimpleNodeTJunction,
    testing::Values(std::vector<int>{0, 1, 2}, std::vector<int>{0, 2, 1}, std::vector<int>{1, 0, 2},
        std::vector<int>{1, 2, 0}, std::vector<int>{2, 0, 1}, std::vector<int>{2, 1, 0}));

TEST(SimpleNodeThreeWay, ThreeDifferentWidthsFallBackToCornersBetweenNeighbours)
{
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0);
    SimpleNode& west = n.node(-10, 0);
    SimpleNode& east = n.node(10, 0);
    SimpleNode& north = n.node(0, 10);
    n.road(centre, west, 1);
    n.road(centre, east, 2);
    n.road(centre, north, 3);
    n.buildSurfaces();

    // The corners between east and north and between north and west.
    const Corners northPair = centre.getJunctionCorners(n.edge(centre, north));
    // x = -3 comes from the north road's width, z = 1 from the west road's.
    EXPECT_TRUE(near(Vector3(-3, 0, 1), northPair.first));
    EXPECT_TRUE(near(Vector3(3, 0, 2), northPair.second));
    // With no pair of opposite roads running through, each neighbouring pair gets a triangle:
    // three triangles, nine vertices.
    EXPECT_EQ(9u, surfaceOf(centre).size());
}

// ---------------------------------------------------------------------------
// The junction fan

TEST(SimpleNodeFan, CentreVIsAQuarterOfTheMidpointsDistanceInWidthsAndNeverAboveOne)
{
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0);
    // Roads 15 degrees either side of the first: its corners lie far ahead.
    const Real angles[] = {0, 15, -15, 180};
    std::vector<SimpleNode*> ends;
    for (Real degrees : angles)
    {
        const Real a = Ogre::Degree(degrees).valueRadians();
        // node takes (x, z), so each end lies 10 away in ground direction a.
        ends.push_back(&n.node(10 * std::cos(a), 10 * std::sin(a)));
        n.road(centre, *ends.back(), 1);
    }
    n.buildSurfaces();

    const std::vector<SurfaceVertex> fan = surfaceOf(centre);
    ASSERT_EQ(12u, fan.size());
    bool clamped = false;
    for (std::size_t t = 0; t < 4; ++t)
    {
        const SurfaceVertex* tri = &fan[3 * t];
        // v = 0.25 × distance of the pair's midpoint from the centre (at the origin), divided by
        // the width 1; for example a midpoint 8 away gives 2, stored as 1.
        const Real raw = 0.25f * ((tri[0].position + tri[1].position) / 2).length() / 1;
        EXPECT_FLOAT_EQ(std::min(Real(1), raw), tri[2].v) << "triangle " << t;
        clamped = clamped || raw > 1;
    }
    // Guards the test itself: at least one triangle must exercise the clamp.
    EXPECT_TRUE(clamped) << "no triangle reached past v = 1";
}

TEST(SimpleNodeFan, ZeroWidthGivesVOfOneNotNaN)
{
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0);
    n.road(centre, n.node(10, 0), 0);
    n.road(centre, n.node(0, 10), 0);
    n.buildSurfaces();

    const std::vector<SurfaceVertex> fan = surfaceOf(centre);
    ASSERT_EQ(6u, fan.size());
    // fan[2] and fan[5] are the centre vertices; with width 0 the division cannot be finite, and
    // the node stores 1 instead.
    EXPECT_EQ(1.0f, fan[2].v);
    EXPECT_EQ(1.0f, fan[5].v);
}

TEST(SimpleNodeFan, RecomputingReplacesTheSurface)
{
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0);
    SimpleNode& east = n.node(10, 0);
    n.road(centre, east, 1);
    n.road(centre, n.node(0, 10), 1);
    n.road(centre, n.node(-10, 0), 2);
    n.road(centre, n.node(0, -10), 2);
    n.buildSurfaces();
    // Four roads give four triangles, twelve vertices.
    EXPECT_EQ(12u, surfaceOf(centre).size());

    RoadGraph::removeRoad(n.graph, centre.vertex, east.vertex);
    // Recomputing clears the old fan, not just appends to it.
    centre.computeCorners(); // now a three-way junction: no surface
    EXPECT_TRUE(centre.getVertices().empty());
    EXPECT_TRUE(centre.getIndices().empty());
}

// ---------------------------------------------------------------------------
// Roads without corners

TEST(SimpleNodeMissingCorners, ARoadWithoutCornersGetsTheCentreAndALogLine)
{
    // The engine is brought up before LogCapture in every test that counts log lines.
    HeadlessEngine::instance();
    SecondaryNetwork n;
    SimpleNode& centre = n.node(1, 2, 3);
    SimpleNode& east = n.node(10, 0);
    n.road(centre, east, 1);

    LogCapture log;
    const Corners before = centre.getJunctionCorners(n.edge(centre, east));
    // With no corners computed yet, the lookup returns the centre twice and logs once.
    EXPECT_EQ(Corners(centre.getPosition3D(), centre.getPosition3D()), before);
    EXPECT_EQ(1, log.count(notFound, Ogre::LML_CRITICAL));

    centre.computeCorners();
    SimpleNode& north = n.node(0, 10);
    n.road(centre, north, 1); // attached after the corners were computed
    // The edge is looked up from east's side and still finds the corners computed for it.
    EXPECT_NE(before, centre.getJunctionCorners(n.edge(east, centre)));
    EXPECT_EQ(Corners(centre.getPosition3D(), centre.getPosition3D()),
              centre.getJunctionCorners(n.edge(centre, north)));
    EXPECT_EQ(2, log.count(notFound, Ogre::LML_CRITICAL));
}

TEST(SimpleNodeMissingCorners, SegmentsOfOnePrimaryRoadKeepCornersOfTheirOwn)
{
    // Installed segments of one primary road share its road pointer.
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0);
    SimpleNode& east = n.node(10, 0);
    SimpleNode& west = n.node(-10, 0);
    const RoadGraph::Edge first = n.primaryRoad(centre, east, 2);
    RoadGraph::Edge second;
    RoadGraph::addEdge(n.graph, west.vertex, centre.vertex, second);
    // Both edges now hold the same road pointer.
    n.graph[second] = n.graph[first];
    n.buildSurfaces();

    // Corners stay apart per edge: east's pair starts at (0, 0, 2) and west's at (0, 0, -2),
    // though the road is shared.
    EXPECT_TRUE(near(Vector3(0, 0, 2), centre.getJunctionCorners(first).first));
    EXPECT_TRUE(near(Vector3(0, 0, -2), centre.getJunctionCorners(second).first));
}

/// A junction that the corner walk must survive.
struct DegenerateJunction
{
    // Printed by PrintTo and used as the test name suffix, so it must be a unique identifier.
    const char* name;
    std::function<void(SecondaryNetwork&, SimpleNode& centre)> build;
};

// Lets the test framework print a parameter by its name rather than its raw bytes.
void PrintTo(const DegenerateJunction& junction, std::ostream* os)
{
    *os << junction.name;
}

class SimpleNodeDegenerate : public testing::TestWithParam<DegenerateJunction>
{
};

// Every road surface is finite and drawn, every fan v within [0, 1]; roads
// the walk missed are drawn to the centre.
TEST_P(SimpleNodeDegenerate, SurfacesStayFinite)
{
    HeadlessEngine::instance();
    LogCapture log;
    SecondaryNetwork n;
    SimpleNode& centre = n.node(0, 0, 1);
    GetParam().build(n, centre);
    n.buildSurfaces();

    for (const auto& node : n.nodes)
    {
        const MeshBuilder::VertexList& list = node->getVertices();
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_TRUE(std::isfinite(list[i])) << "float " << i;
        // Each triangle spans 24 floats; index 7 is v of its first vertex and index 7 + 16 is v of
        // its third vertex, the centre.
        for (std::size_t i = 7; i < list.size(); i += 24)
        {
            EXPECT_LE(list[i + 16], 1.0f);
            EXPECT_GE(list[i + 16], 0.0f);
        }
        // Every index must name a whole vertex of eight floats.
        for (Ogre::uint16 index : node->getIndices())
            EXPECT_LT(index, list.size() / 8);
    }
    for (const auto& road : n.roads)
        if (const auto* simple = dynamic_cast<const SimpleRoad*>(road.get()))
        {
            // Each secondary road's surface is 32 floats: four vertices of eight.
            EXPECT_EQ(32u, simple->getVertices().size());
            for (float f : simple->getVertices())
                EXPECT_TRUE(std::isfinite(f));
        }
}

INSTANTIATE_TEST_SUITE_P(Junctions, SimpleNodeDegenerate,
    testing::Values(
        DegenerateJunction{"TwoNeighboursInOneDirection",
            [](SecondaryNetwork& n, SimpleNode& c) {
                // Two neighbours share the same direction, 10 and 20 away.
                n.road(c, n.node(10, 0), 1);
                n.road(c, n.node(20, 0), 1);
                n.road(c, n.node(0, 10), 2);
                n.road(c, n.node(-10, 0), 3);
            }},
        DegenerateJunction{"AllNeighboursInOneDirection",
            [](SecondaryNetwork& n, SimpleNode& c) {
                // Five roads along the one diagonal, widths 1 to 5.
                for (int i = 1; i <= 5; ++i)
                    n.road(c, n.node(Real(i), Real(i)), Real(i));
            }},
        DegenerateJunction{"NeighbourOnTheNode",
            [](SecondaryNetwork& n, SimpleNode& c) {
                // This neighbour has the centre's exact position, so its direction has zero
                // length.
                n.road(c, n.node(0, 0, 1), 1);
                n.road(c, n.node(0, 10), 1);
                n.road(c, n.node(10, 0), 2);
            }},
        DegenerateJunction{"DeadEndOnTheNode",
            [](SecondaryNetwork& n, SimpleNode& c) { n.road(c, n.node(0, 0), 1); }},
        DegenerateJunction{"RoadFromTheNodeToItself",
            [](SecondaryNetwork& n, SimpleNode& c) {
                // A self loop: the road's far node is the centre itself.
                n.road(c, c, 1);
                n.road(c, n.node(10, 0), 1);
                n.road(c, n.node(0, 10), 1);
            }},
        DegenerateJunction{"ZeroWidths",
            [](SecondaryNetwork& n, SimpleNode& c) {
                n.road(c, n.node(10, 0), 0);
                n.road(c, n.node(0, 10), 0);
                // Three zero-width roads beside one of width 2.
                n.road(c, n.node(-10, 1), 0);
                n.road(c, n.node(-10, -10), 2);
            }},
        DegenerateJunction{"NearlyOppositeRoads",
            [](SecondaryNetwork& n, SimpleNode& c) {
                n.road(c, n.node(10, 0), 1);
                // Two westward roads 0.002 apart in z, nearly parallel and nearly opposite the
                // east road.
                n.road(c, n.node(-10, 0.001f), 2);
                n.road(c, n.node(-10, -0.001f), 3);
                n.road(c, n.node(0, 10), 4);
            }}),
    [](const testing::TestParamInfo<DegenerateJunction>& info) { return std::string(info.param.name); });
