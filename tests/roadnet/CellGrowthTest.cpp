// Secondary road growth inside a cell: seeds, directions, lengths, joining,
// limits, and records that must not let it run away.
#include "CellFixture.h"

#include "roadnet/cell/CellRandom.h"
#include "roadnet/cell/RoadLengthGreater.h"
#include "roadnet/graph/RoadCrossings.h"
#include "roadnet/graph/SimpleNode.h"

#include "support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
/// The cell's nodes that are no installed primary point: every grown node
/// and every node placed where a road was split.
std::vector<Vector3> nodePositions(const WorldCell& c)
{
    // Collects the 3D position of every vertex in the graph, in vertex order. Regeneration tests
    // compare two of these lists directly, so they depend on that order being repeatable.
    std::vector<Vector3> positions;
    const RoadGraph& graph = c.getGraph();
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(graph)))
        positions.push_back(graph[v]->getPosition3D());
    return positions;
}

/// A regular polygon of n corners around (500, 500), counter-clockwise.
std::vector<Vector2> regularPolygon(unsigned n, Real radius = 300)
{
    std::vector<Vector2> corners;
    for (unsigned i = 0; i < n; ++i)
    {
        // Corner i sits at angle 2πi/n. For n = 4 and radius 300 this gives about (800,500),
        // (500,800), (200,500) and (500,200).
        const double angle = 2 * M_PI * i / n;
        corners.emplace_back(Real(500 + radius * std::cos(angle)), Real(500 + radius * std::sin(angle)));
    }
    return corners;
}

CellGenParams manhattan()
{
    // Taken through WorldCell rather than CellGenParams::preset.
    return WorldCell::presetGenParams(CellGenParams::MANHATTAN);
}

/// The ground direction of a road, of unit length.
Vector2 direction(const RoadInterface& road)
{
    // Normalized by dividing by its own length. The tests use it only to check whether a road runs
    // along x or along z.
    Vector2 d = road.getDstNode()->getPosition2D() - road.getSrcNode()->getPosition2D();
    return d / d.length();
}

Real groundLength(const RoadInterface& road)
{
    return std::sqrt(road.getLengthSquared());
}

unsigned countLines(const LogCapture& log, const std::string& prefix)
{
    // Calling rfind with position 0 checks only the start of the message, so the test means
    // "begins with prefix".
    const auto starts = [&](const LogCapture::Line& line) { return line.message.rfind(prefix, 0) == 0; };
    return unsigned(std::count_if(log.lines.begin(), log.lines.end(), starts));
}
} // namespace

// ---------------------------------------------------------------------------
// Seeds

TEST(RoadLengthGreater, LongestFirstThenByIndexAndNotANumberLast)
{
    cellnet::PrimaryNetwork net;
    const auto square = net.square(100);
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    // Sorting these lengths must give inf (index 4), then 50 (indices 2 and 7), 30 (1 and 3), 10
    // (6), and finally the NaNs (0 and 5). Equal lengths keep ascending index order, and NaN sorts
    // after every number.
    const Real lengths[] = {nan, 30, 50, 30, std::numeric_limits<Real>::infinity(), nan, 10, 50};
    std::vector<std::unique_ptr<cellnet::StubRoad>> roads;
    std::vector<BoundarySeed> seeds;
    for (unsigned i = 0; i < 8; ++i)
    {
        // All eight stub roads join the same two junctions and have no plotted points, so only the
        // plotted length set below tells them apart.
        roads.push_back(std::make_unique<cellnet::StubRoad>(*net.junctions[0], *net.junctions[1], &net.plotGraph,
                                                            &net.roadGraph, std::vector<Vector2>()));
        roads.back()->setPlottedLength(lengths[i]);
        // The first member of each seed is the index that the expected order below lists.
        seeds.emplace_back(i, roads.back().get());
    }
    std::sort(seeds.begin(), seeds.end(), RoadLengthGreater());
    std::vector<unsigned> order;
    for (const BoundarySeed& seed : seeds)
        order.push_back(seed.first);
    EXPECT_EQ(std::vector<unsigned>({4, 2, 7, 1, 3, 6, 0, 5}), order);
}

TEST_F(CellTest, OneSeedOnTheLongestRoadAtFullConnectivity)
{
    // A rectangle whose top road is plotted the longest way round.
    cellnet::StubJunction& a = net.junction(100, 100);
    cellnet::StubJunction& b = net.junction(500, 100);
    cellnet::StubJunction& c = net.junction(500, 300);
    cellnet::StubJunction& d = net.junction(100, 300);
    net.road(a, b);
    net.road(b, c);
    // Plotted through (300,320), this road measures about 2 × √(200² + 20²) ≈ 402, which makes it
    // longer than the 400 of the straight roads.
    net.road(c, d, {Vector2(300, 320)});
    net.road(d, a);
    CellGenParams params = manhattan();
    // With degree 0 nothing grows beyond the seed road, as DegreeZeroGrowsNothingBeyondTheSeed
    // shows, so the seed can be checked on its own.
    params.degree = 0;
    WorldCell& cell1 = cell({&a, &b, &c, &d}, params);
    cell1.generateRoads();

    // The seed 70 inside the middle of the top road, joined to it where it crosses.
    const Vector3 mid = net.roads[2]->getMidPoint();
    const std::vector<SimpleRoad*> roads = secondaryRoads(cell1);
    ASSERT_EQ(1u, roads.size());
    const Vector2 seed = roads[0]->getSrcNode()->getPosition2D();
    EXPECT_NEAR(mid.x, seed.x, 1e-3);
    // The 2D y coordinate is the 3D z coordinate. The 70 matches Manhattan's segmentSize in the
    // preset table.
    EXPECT_NEAR(mid.z - 70, seed.y, 1e-3);
    const Vector2 crossing = roads[0]->getDstNode()->getPosition2D();
    // The crossing lies past y 300 because the road bulges up towards 320 near x 300.
    EXPECT_NEAR(300, crossing.x, 0.5);
    EXPECT_GT(crossing.y, 300);
}

TEST_F(CellTest, EqualLengthsSeedTheFirstRoadOfTheCycle)
{
    const auto square = net.square(400);
    CellGenParams params = manhattan();
    params.degree = 0;
    WorldCell& c = cell(square, params);
    c.generateRoads();
    const std::vector<SimpleRoad*> roads = secondaryRoads(c);
    ASSERT_EQ(1u, roads.size());
    // That point is the middle x of the road at y 100, raised 70 into the cell. All four sides are
    // equally long, so the first road of the cycle wins the tie.
    EXPECT_EQ(Vector2(300, 170), roads[0]->getSrcNode()->getPosition2D());
}

TEST_F(CellTest, ARoadOfUnknownLengthIsSeededLast)
{
    const auto square = net.square(400);
    // With roads 0 and 1 at NaN they sort last. Roads 2 and 3 tie, and the lower index wins, so
    // the seed sits at y 500 − 70 = 430.
    net.roads[0]->setPlottedLength(std::numeric_limits<Real>::quiet_NaN());
    net.roads[1]->setPlottedLength(std::numeric_limits<Real>::quiet_NaN());
    CellGenParams params = manhattan();
    params.degree = 0;
    WorldCell& c = cell(square, params);
    c.generateRoads();
    const std::vector<SimpleRoad*> roads = secondaryRoads(c);
    ASSERT_EQ(1u, roads.size());
    EXPECT_EQ(Vector2(300, 430), roads[0]->getSrcNode()->getPosition2D()) << "the third road, from the top";
}

namespace
{
struct SeedCase
{
    unsigned corners;
    Real connectivity;
    unsigned seeds;
};

class CellSeeds : public CellTest, public testing::WithParamInterface<SeedCase>
{
};
} // namespace

TEST_P(CellSeeds, OneBelowFullConnectivityHalfTheBoundary)
{
    const SeedCase& seedCase = GetParam();
    CellGenParams params = manhattan();
    params.degree = 0;
    params.connectivity = seedCase.connectivity;
    // The polygon's corners become a ring of junctions, so each case's cycle has as many roads as
    // corners.
    WorldCell& c = cell(net.ring(regularPolygon(seedCase.corners)), params);
    c.generateRoads();
    EXPECT_EQ(seedCase.seeds, secondaryRoads(c).size());
    for (SimpleRoad* road : secondaryRoads(c))
        EXPECT_TRUE(c.isInside(road->getSrcNode()->getPosition2D()));
}

// At connectivity 1.0 or more there is one seed. Below 1.0, including negative values, the count
// is the number of corners halved and rounded down: 3 gives 1, 5 gives 2 and 8 gives 4.
INSTANTIATE_TEST_SUITE_P(Boundaries, CellSeeds,
                         testing::Values(SeedCase{3, 1.0f, 1}, SeedCase{3, 0.5f, 1}, SeedCase{4, 0.99f, 2},
                                         SeedCase{5, 0.0f, 2}, SeedCase{6, 0.0f, 3}, SeedCase{7, 2.0f, 1},
                                         SeedCase{8, -1.0f, 4}),
                         [](const testing::TestParamInfo<SeedCase>& info) {
                             // The index is appended because corner counts repeat (3 appears
                             // twice), and gtest needs unique names.
                             return std::to_string(info.param.corners) + "corners" + std::to_string(info.index);
                         });

TEST_F(CellTest, AClockwiseCycleGrowsInwardToo)
{
    const auto square = net.square(600);
    WorldCell& ccw = cell(square);
    // The same square listed in the opposite order, which gives a clockwise cycle.
    WorldCell& cw = cell({square[0], square[3], square[2], square[1]});
    ccw.generateRoads();
    cw.generateRoads();
    EXPECT_GT(secondaryRoads(cw).size(), 20u);
    EXPECT_EQ(secondaryRoads(ccw).size(), secondaryRoads(cw).size());
    // Every node must fall inside the square's span from 100 to 700 on both axes.
    for (const Vector3& p : nodePositions(cw))
        EXPECT_TRUE(p.x >= 100 && p.x <= 700 && p.z >= 100 && p.z <= 700) << p;
}

TEST_F(CellTest, ASeedWhoseTargetLiesOutsideIsSkipped)
{
    // A sliver 40 wide: 70 inward from any road lies outside.
    const auto sliver = net.ring({Vector2(100, 100), Vector2(600, 100), Vector2(600, 140), Vector2(100, 140)});
    WorldCell& c = cell(sliver);
    c.generateRoads();
    EXPECT_TRUE(secondaryRoads(c).empty());
    // No node is added, so the graph still holds four vertices.
    EXPECT_EQ(4u, boost::num_vertices(c.getGraph()));
}

// ---------------------------------------------------------------------------
// Growth

TEST_F(CellTest, ManhattanGrowsRightAnglesStretchedAlongOneAxis)
{
    // Without spread of the lengths and with a small snap radius the grid is
    // exact: the seed road leaves the bottom road straight up (+z), every
    // road runs along x or z, 70 long along z and 2.1 times that along x,
    // but where it ends on the boundary.
    CellGenParams params = manhattan();
    params.segmentDeviance = 0;
    params.snapSize = 1;
    WorldCell& c = cell(net.square(1000), params);
    c.generateRoads();
    const std::vector<SimpleRoad*> roads = secondaryRoads(c);
    ASSERT_GT(roads.size(), 100u);
    const auto onBoundary = [](const NodeInterface* n) {
        const Vector2 p = n->getPosition2D();
        return p.x == 100 || p.x == 1100 || p.y == 100 || p.y == 1100;
    };
    for (SimpleRoad* road : roads)
    {
        const Vector2 d = direction(*road);
        const bool alongX = std::abs(d.y) < 1e-5f;
        ASSERT_TRUE(alongX || std::abs(d.x) < 1e-5f) << d;
        // The 147 comes from Manhattan's aspect of 2.1 multiplied by its segment of 70.
        const Real expected = alongX ? 147.0f : 70.0f;
        // A road that ends on the boundary was cut where it met it, so it may be shorter than the
        // full step but never longer.
        if (onBoundary(road->getSrcNode()) || onBoundary(road->getDstNode()))
            EXPECT_LE(groundLength(*road), expected + 1e-3f);
        else
            EXPECT_NEAR(expected, groundLength(*road), 1e-3f);
    }
}

TEST_F(CellTest, DegreeZeroGrowsNothingBeyondTheSeed)
{
    CellGenParams params = manhattan();
    params.degree = 0;
    WorldCell& c = cell(net.square(1000), params);
    c.generateRoads();
    EXPECT_EQ(1u, secondaryRoads(c).size());
}

TEST_F(CellTest, ASegmentAcrossABoundaryRoadSplitsItsEdgeKeepingTheRoad)
{
    CellGenParams params = manhattan();
    params.degree = 0;
    WorldCell& c = cell(net.square(400), params);
    c.generateRoads();

    // The seed crossed the bottom road: its edge is now two edges, both
    // carrying the primary road, through the crossing node.
    const RoadGraph& graph = c.getGraph();
    // Counts the graph edges whose road is the primary bottom road.
    unsigned bottomEdges = 0;
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        bottomEdges += graph[edge] == net.roads[0].get();
    EXPECT_EQ(2u, bottomEdges);
    const NodeInterface* crossing = secondaryRoads(c)[0]->getDstNode();
    // The crossing lies on the bottom road at y 100, midway along x. The terrain is flat at 0, so
    // its height is just SimpleNode::heightAboveTerrain.
    EXPECT_EQ(Vector3(300, SimpleNode::heightAboveTerrain, 100), crossing->getPosition3D());
    // It joins the two halves of the split edge and the seed road.
    EXPECT_EQ(3u, crossing->getDegree());
    EXPECT_EQ(1u, net.roads[0]->getSegments().size()) << "the primary road keeps its own plot";
}

TEST_F(CellTest, ConnectivityZeroJoinsNothingItMeets)
{
    CellGenParams params = manhattan();
    params.connectivity = 0.0f;
    params.seed = 5;
    WorldCell& c = cell(net.square(800), params);
    c.generateRoads();
    // Two seeds, each a tree hanging from the boundary by its seed road:
    // nothing closes a face inside the cell.
    EXPECT_GT(secondaryRoads(c).size(), 50u);
    NodeLists faces;
    // Only one cycle is found, so no secondary road closes a loop.
    extractCycles(c.getGraph(), faces, nullptr, 10000);
    EXPECT_EQ(1u, faces.size());
}

TEST_F(CellTest, TheRoadLimitStopsGrowthAndLogsTheLastTries)
{
    CellGenParams params = manhattan();
    params.roadLimit = 5;
    // Created before generation so that it collects that run's log lines.
    LogCapture limited;
    WorldCell& c = cell(net.square(1000), params);
    c.generateRoads();
    // The seed road and five grown ones; the last tries are logged.
    EXPECT_EQ(6u, secondaryRoads(c).size());
    EXPECT_GE(countLines(limited, "I got: "), 1u);
    EXPECT_LE(countLines(limited, "I got: "), 4u);

    params.mcbdebug = true;
    LogCapture unlimited;
    c.setGenParams(params);
    c.generateRoads();
    const size_t roads = secondaryRoads(c).size();
    EXPECT_GT(roads, 100u);
    EXPECT_GT(countLines(unlimited, "I got: "), roads - 10);

    params.roadLimit = 0;
    c.setGenParams(params);
    c.generateRoads();
    // A road limit of 0 gives the same network as the run above, so 0 does not cap growth. The
    // road count also shows that generateRoads replaces the earlier roads rather than adding to
    // them.
    EXPECT_EQ(roads, secondaryRoads(c).size());
}

TEST_F(CellTest, RegeneratingGrowsTheSameNetworkAndAnotherSeedAnother)
{
    const auto square = net.square(800);
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
    {
        WorldCell& c = cell(square, WorldCell::presetGenParams(preset));
        c.generateRoads();
        // Two runs with the same record must place identical nodes, in the same order, with the
        // same number of edges.
        const std::vector<Vector3> first = nodePositions(c);
        const size_t roads = boost::num_edges(c.getGraph());
        c.generateRoads();
        EXPECT_EQ(first, nodePositions(c)) << preset;
        EXPECT_EQ(roads, boost::num_edges(c.getGraph()));

        CellGenParams other = c.getGenParams();
        // Every preset has seed 1, so seed 2 must give a different network.
        other.seed = 2;
        c.setGenParams(other);
        c.generateRoads();
        EXPECT_NE(first, nodePositions(c)) << preset;
    }
}

TEST_F(CellTest, EveryGrownNodeLiesInsideItsCell)
{
    // An L-shaped cell: free ends beyond the notch must not be grown.
    const auto shape = net.ring({Vector2(100, 100), Vector2(700, 100), Vector2(700, 300), Vector2(300, 300),
                                 Vector2(300, 700), Vector2(100, 700)});
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
    {
        WorldCell& c = cell(shape, WorldCell::presetGenParams(preset));
        c.generateRoads();
        for (SimpleRoad* road : secondaryRoads(c))
            for (const NodeInterface* end : {road->getSrcNode(), road->getDstNode()})
            {
                const Vector2 p = end->getPosition2D();
                // An end outside the cell is tolerated only when at least two roads meet there. A
                // free end, with degree 1, must lie inside.
                EXPECT_TRUE(c.isInside(p) || end->getDegree() >= 2) << preset << " " << p;
            }
    }
}

TEST_F(CellTest, GrowthNeverCrossesARoad)
{
    // Irregular cells with a dead-end road in them, every preset, many seeds
    // and a range of snap radii: no road crosses another but at its ends.
    const auto shape = net.ring({Vector2(100, 100), Vector2(520, 60), Vector2(700, 420), Vector2(380, 300),
                                 Vector2(260, 690), Vector2(90, 520)});
    // A road from a ring junction to a new junction at (560,330), given to every cell as a
    // filament.
    cellnet::StubRoad& filament = net.road(*net.junctions[2], net.junction(560, 330));
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
        for (const Real snap : {2.0f, 12.0f, 40.0f})
            for (int seed = 1; seed <= 6; ++seed)
            {
                CellGenParams params = WorldCell::presetGenParams(preset);
                params.seed = seed;
                params.snapSize = snap;
                WorldCell& c = cell(shape, params);
                c.addFilament(&filament);
                c.generateRoads();
                EXPECT_TRUE(crossingRoads(c.getGraph()).empty()) << preset << " snap " << snap << " seed " << seed;
                // Drops each cell after its check, so the 54 runs (3 presets × 3 snaps × 6 seeds)
                // do not pile up in the fixture.
                cells.pop_back();
            }
}

// ---------------------------------------------------------------------------
// Records that cannot be grown

namespace
{
struct GrowthRecord
{
    const char* name;
    // Captureless lambdas convert to this plain function pointer.
    void (*change)(CellGenParams&);
};

class CellAbsurdRecord : public CellTest, public testing::WithParamInterface<GrowthRecord>
{
};

constexpr Real notANumber = std::numeric_limits<Real>::quiet_NaN();
constexpr Real inf = std::numeric_limits<Real>::infinity();
} // namespace

TEST_P(CellAbsurdRecord, GenerationEnds)
{
    CellGenParams params = manhattan();
    GetParam().change(params);
    WorldCell& c = cell(net.square(300), params, 3);
    // Runs the whole pipeline, from roads through blocks to the build. The case passes if it
    // finishes with finite node positions.
    c.updateRoads();
    c.updateBlocks();
    c.build();
    for (const Vector3& p : nodePositions(c))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Only records that canGenerate refuses must grow no secondary road. Accepted ones, such as
    // seedZero, only need to finish.
    if (!params.canGenerate())
    {
        EXPECT_TRUE(secondaryRoads(c).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, CellAbsurdRecord,
    testing::Values(
        GrowthRecord{"snapZero", [](CellGenParams& p) { p.snapSize = 0; }},
        GrowthRecord{"snapNegative", [](CellGenParams& p) { p.snapSize = -30; }},
        GrowthRecord{"snapNaN", [](CellGenParams& p) { p.snapSize = notANumber; }},
        GrowthRecord{"segmentZero", [](CellGenParams& p) { p.segmentSize = 0; }},
        GrowthRecord{"segmentNegative", [](CellGenParams& p) { p.segmentSize = -70; }},
        GrowthRecord{"segmentInfinite", [](CellGenParams& p) { p.segmentSize = inf; }},
        GrowthRecord{"segmentNaN", [](CellGenParams& p) { p.segmentSize = notANumber; }},
        GrowthRecord{"segmentDevianceHuge", [](CellGenParams& p) { p.segmentDeviance = 50; }},
        GrowthRecord{"degreeHuge", [](CellGenParams& p) { p.degree = 4000000000u; }},
        GrowthRecord{"degreeDevianceNaN", [](CellGenParams& p) { p.degreeDeviance = notANumber; }},
        GrowthRecord{"aspectZero", [](CellGenParams& p) { p.aspect = 0; }},
        GrowthRecord{"aspectNegative", [](CellGenParams& p) { p.aspect = -2; }},
        GrowthRecord{"connectivityNaN", [](CellGenParams& p) { p.connectivity = notANumber; }},
        GrowthRecord{"roadWidthNaN", [](CellGenParams& p) { p.roadWidth = notANumber; }},
        GrowthRecord{"roadWidthHuge", [](CellGenParams& p) { p.roadWidth = 1e5f; }},
        GrowthRecord{"roadWidthNegative", [](CellGenParams& p) { p.roadWidth = -4; }},
        GrowthRecord{"lotWidthZero", [](CellGenParams& p) { p.lotWidth = 0; }},
        GrowthRecord{"lotDepthTiny", [](CellGenParams& p) { p.lotDepth = 1e-6f; }},
        GrowthRecord{"lotDevianceNaN", [](CellGenParams& p) { p.lotDeviance = notANumber; }},
        GrowthRecord{"pavementHuge", [](CellGenParams& p) { p.pavementWidth = 1e5f; }},
        GrowthRecord{"buildingHeightInfinite", [](CellGenParams& p) { p.buildingHeight = inf; }},
        GrowthRecord{"seedZero", [](CellGenParams& p) { p.seed = 0; }},
        GrowthRecord{"smallestSegments", [](CellGenParams& p) {
                         // A short segment with an even smaller snap radius.
                         p.segmentSize = 6;
                         p.segmentDeviance = 0;
                         p.snapSize = 3;
                     }}),
    [](const testing::TestParamInfo<GrowthRecord>& info) { return std::string(info.param.name); });
