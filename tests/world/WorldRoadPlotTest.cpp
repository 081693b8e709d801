// Plotting primary roads over flat, sloping and relief terrain, snapping a
// road being drawn, and the crossing test.
#include "tests/world/WorldTestScene.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/graph/SimpleNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace worldtest;
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

// The terrain height everywhere on the fixture's flat ground. Plotted points on it stand at level
// + 12, which is 112.
const Real level = 100.0f;

// Both coordinates are ignored, so the fixture's terrain is flat over the whole square that
// FunctionTerrain covers.
Real flatHeight(Real, Real)
{
    return level;
}

// These are the default parameters with numOfSamples set to 1. On flat ground, the first test
// shows that a road plotted with them stays on the line between its junctions.
RoadGenParams straightAhead()
{
    RoadGenParams params;
    params.numOfSamples = 1;
    return params;
}

/// Distance of p from the ground line through a and b.
Real distanceFromLine(const Vector3& p, const Vector3& a, const Vector3& b)
{
    // perpDot of the ground direction with p - a equals |d| times the perpendicular distance, so
    // dividing by |d| leaves the distance. For example, a = (0, 0), b = (10, 0) and p = (3, 4)
    // give |10 * 4| / 10 = 4. Here a and b must differ on the ground, or the divisor is zero.
    const Vector2 d = toGround(b - a);
    return std::abs(perpDot(d, toGround(p - a))) / d.length();
}

/// The mean terrain height under the plotted points between the junctions.
Real meanGround(TerrainQuery& terrain, const WorldRoad& road)
{
    const std::vector<Vector3>& points = road.getPlotPoints();
    Real sum = 0;
    // The first and last points are the junctions, so they are skipped. With only those two points
    // the divisor below is zero, so the road needs at least one placed point.
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        Real y = 0;
        // A point off the terrain fails the test but still adds a height of 0 to the sum.
        EXPECT_TRUE(terrain.getTerrainHeight(points[i].x, y, points[i].z));
        sum += y;
    }
    return sum / Real(points.size() - 2);
}

// Members are built in order, so flat exists before net installs it and is destroyed after net.
class WorldRoadPlotTest : public ::testing::Test
{
protected:
    FunctionTerrain flat{flatHeight};
    Network net{flat};
};

TEST_F(WorldRoadPlotTest, StraightAheadOnFlatGroundRunsOnTheLineWithOneSegment)
{
    // 1030 apart: ten rounds of advance leave a gap below the sample size,
    // which the join closes on the line (a wider gap would get a bridge point
    // set off to the side).
    WorldNode* a = net.node(1000, 1000);
    // 618 by 824 is a 3-4-5 triangle scaled by 206, so the ground distance is exactly 1030.
    WorldNode* b = net.node(1618, 1824);
    WorldRoad* road = net.road(a, b, straightAhead());
    const Real distance = a->getPosition2D().distance(b->getPosition2D());
    EXPECT_NEAR(road->getPlottedLength(), distance, 1e-3f);
    ASSERT_GE(road->getPlotPoints().size(), 3u);
    for (const Vector3& p : road->getPlotPoints())
    {
        EXPECT_NEAR(distanceFromLine(p, a->getPosition3D(), b->getPosition3D()), 0.0f, 1e-3f);
        // Every point, the junctions included, stands at 100 + 12.
        EXPECT_FLOAT_EQ(p.y, level + 12.0f);
    }
    EXPECT_EQ(road->getPlotPoints().front(), a->getPosition3D());
    EXPECT_EQ(road->getPlotPoints().back(), b->getPosition3D());
    // A straight spline places no point: one segment from junction to junction.
    ASSERT_EQ(road->getSegments().size(), 1u);
    EXPECT_EQ(net.plotGraph[boost::source(road->getSegments()[0], net.plotGraph)], a);
    EXPECT_EQ(net.plotGraph[boost::target(road->getSegments()[0], net.plotGraph)], b);
    // Only the two junctions are vertices: the road added no vertex of its own to the plot graph.
    EXPECT_EQ(boost::num_vertices(net.plotGraph), 2u);
}

TEST_F(WorldRoadPlotTest, MidPointOfAStraightRoadIsHalfwayIncludingTheHeight)
{
    // With a height of 0.1x, the two junctions stand 4 apart in height, so the midpoint check
    // covers y as well.
    FunctionTerrain slope([](Real x, Real) { return 0.1f * x; });
    // This replaces the fixture's flat terrain for the junctions and the road made after it.
    TerrainQuery::install(&slope);
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1040, 1000);
    WorldRoad* road = net.road(a, b, straightAhead());
    const Vector3 middle = (a->getPosition3D() + b->getPosition3D()) / 2;
    EXPECT_LT(road->getMidPoint().distance(middle), 1e-3f);
    // The check is 1600, not 1600 + 16: the squared length is taken on the ground even though the
    // ends differ in height by 4.
    EXPECT_FLOAT_EQ(road->getLengthSquared(), 40.0f * 40.0f);
}

TEST_F(WorldRoadPlotTest, OnFlatGroundEachAdvanceTakesTheLastSampleOfItsFan)
{
    // All samples tie under minimum elevation and minimum elevation
    // difference. The fan's angle is summed in single precision from -25
    // degrees in steps of 50 / 6: the sum falls just past +25, so the last
    // angle sampled is 16.67 degrees.
    for (int algorithm : {1, 2})
    {
        SCOPED_TRACE(algorithm);
        RoadGenParams params;
        params.algorithm = algorithm;
        WorldNode* a = net.node(1000, 1000);
        WorldNode* b = net.node(2000, 1000);
        WorldRoad* road = net.road(a, b, params);
        const Vector3 first = road->getPlotPoints()[1];
        const Real angle = std::atan2(first.z - 1000.0f, first.x - 1000.0f);
        EXPECT_NEAR(Ogre::Radian(angle).valueDegrees(), 50.0f / 3.0f, 1e-3f);
        // The first advance moves 50 on the ground from the source junction.
        EXPECT_NEAR(toGround(first - a->getPosition3D()).length(), 50.0f, 1e-3f);
        // Turning off the line by 16.67 degrees makes the plot longer than the straight 1000.
        EXPECT_GT(road->getPlottedLength(), 1000.0f);
        // This frees the junctions and road and resets the name counters, so the second algorithm
        // starts as the first did.
        net.clear();
    }
}

TEST_F(WorldRoadPlotTest, CloseJunctionsAreJoinedDirectlyOrOverOneBridgePoint)
{
    struct Case
    {
        Real distance;
        size_t points;
    };
    // In each case the plotted length equals the straight distance. So with one bridge point, as
    // at 80 and 100, that point must lie on the straight segment of flat ground.
    for (const Case& c : {Case{30.0f, 2}, Case{50.0f, 2}, Case{80.0f, 3}, Case{100.0f, 3}})
    {
        SCOPED_TRACE(c.distance);
        WorldNode* a = net.node(1000, 1000);
        WorldNode* b = net.node(1000 + c.distance, 1000);
        WorldRoad* road = net.road(a, b);
        EXPECT_EQ(road->getPlotPoints().size(), c.points);
        EXPECT_FLOAT_EQ(road->getPlottedLength(), c.distance);
        net.clear();
    }
}

TEST_F(WorldRoadPlotTest, TheBridgeChoosesAmongCandidatesAcrossTheMiddle)
{
    RoadGenParams params = straightAhead();
    params.algorithm = 2;
    // The valley floor runs along z = 1003, 3 to the side of the road line z = 1000, and the
    // height grows by 1 per unit away from it.
    FunctionTerrain valley([](Real, Real z) { return std::abs(z - 1003.0f); });
    TerrainQuery::install(&valley);
    WorldNode* a = net.node(1000, 1000);
    // 80 apart is a distance that gets one bridge point, as the previous test shows.
    WorldNode* b = net.node(1080, 1000);
    WorldRoad* road = net.road(a, b, params);
    // One sample: the bridge candidate at the middle, set off by the fan's
    // half width sin(25 degrees) * 50 to the side of -(perpendicular).
    ASSERT_EQ(road->getPlotPoints().size(), 3u);
    const Vector3 bridge = road->getPlotPoints()[1];
    EXPECT_NEAR(bridge.x, 1040.0f, 1e-3f);
    // sin 25 degrees * 50 is about 21.13, so z is about 978.87.
    EXPECT_NEAR(bridge.z, 1000.0f - std::sin(Ogre::Degree(25).valueRadians()) * 50.0f, 1e-3f);
    // Like every plotted point, it stands 12 above the terrain.
    EXPECT_NEAR(bridge.y, std::abs(bridge.z - 1003.0f) + 12.0f, 1e-3f);
}

TEST_F(WorldRoadPlotTest, OnASlopeMinimumElevationTurnsDownhill)
{
    // The height 0.5z falls toward smaller z, so downhill is the -z side of a road running along
    // +x.
    FunctionTerrain slope([](Real, Real z) { return 0.5f * z; });
    TerrainQuery::install(&slope);
    RoadGenParams params;
    params.algorithm = 2;
    WorldNode* a = net.node(1000, 4000);
    WorldNode* b = net.node(3000, 4000);
    WorldRoad* road = net.road(a, b, params);
    const Vector3 first = road->getPlotPoints()[1];
    EXPECT_LT(first.z, 4000.0f);
    // This is the edge of the fan: the sample turned furthest toward -z is the lowest on this
    // slope.
    EXPECT_NEAR(Ogre::Radian(std::atan2(first.z - 4000.0f, first.x - 1000.0f)).valueDegrees(), -25.0f, 1e-3f);
}

TEST(WorldRoadReliefTest, TheThreeCriteriaTakeDifferentPathsAndMinimumElevationKeepsLow)
{
    // The relief comes from the scene built once per process, while Network makes a scene manager
    // of its own for the junctions and roads.
    SceneTerrain relief(reliefScene());
    Network net(relief);
    std::vector<std::vector<Vector3>> paths;
    std::vector<Real> means;
    // Algorithm 2 is minimum elevation, as the slope test shows.
    for (int algorithm : {0, 1, 2})
    {
        RoadGenParams params;
        params.algorithm = algorithm;
        // Roads are not cleared between algorithms, so each pass adds two new junctions and keeps
        // the earlier roads.
        WorldRoad* road = net.road(net.node(1500, 1500), net.node(5000, 5000), params);
        paths.push_back(road->getPlotPoints());
        means.push_back(meanGround(relief, *road));
        EXPECT_GE(road->getSegments().size(), 1u);
        // Every point stands 12 above the terrain but the two the join moved
        // along their segments.
        int offTerrain = 0;
        for (const Vector3& p : road->getPlotPoints())
        {
            Real y = 0;
            ASSERT_TRUE(relief.getTerrainHeight(p.x, y, p.z));
            // A point counts as off terrain when its height misses terrain + 12 by more than 0.01.
            offTerrain += std::abs(p.y - (y + 12.0f)) > 1e-2f;
        }
        EXPECT_LE(offTerrain, 2);
    }
    EXPECT_NE(paths[0], paths[1]);
    EXPECT_NE(paths[1], paths[2]);
    EXPECT_NE(paths[0], paths[2]);
    EXPECT_LT(means[2], means[0]);
    EXPECT_LT(means[2], means[1]);
}

TEST_F(WorldRoadPlotTest, ReplottingReplacesThePointsItPlaced)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(2000, 1000);
    WorldRoad* road = net.road(a, b);
    // A chain of n segments has n - 1 inner vertices, which are the points the road placed between
    // its junctions.
    const size_t placed = road->getSegments().size() - 1;
    EXPECT_EQ(boost::num_vertices(net.plotGraph), 2 + placed);
    EXPECT_EQ(boost::num_edges(net.plotGraph), placed + 1);
    EXPECT_EQ(a->getDegree(), 1u);
    // Moving b replots the road at once. The last point follows b, and the graph counts match the
    // new segments, so the old placed vertices are gone.
    b->setPosition2D(1500, 1500);
    EXPECT_EQ(road->getPlotPoints().back(), b->getPosition3D());
    EXPECT_EQ(boost::num_vertices(net.plotGraph), 2 + road->getSegments().size() - 1);
    EXPECT_EQ(boost::num_edges(net.plotGraph), road->getSegments().size());
    // Erasing removes the road's placed vertices and its edges from both graphs and takes a's
    // degree back to 0, while the junctions stay.
    net.erase(road);
    EXPECT_EQ(boost::num_vertices(net.plotGraph), 2u);
    EXPECT_EQ(boost::num_edges(net.plotGraph), 0u);
    EXPECT_EQ(boost::num_edges(net.roadGraph), 0u);
    EXPECT_EQ(a->getDegree(), 0u);
}

/// A scene object that counts how often it is invalidated.
class Dependant : public WorldObject
{
public:
    // The counter lets the test tell a change that replots from one that only redraws.
    void invalidate() override { ++invalidated; }
    void build() override {}
    void setHighlighted(bool) override {}
    void setSelected(bool) override {}
    int invalidated = 0;
};

TEST_F(WorldRoadPlotTest, ParametersReplotAndInvalidateTheCellsWidthOnlyRedraws)
{
    WorldRoad* road = net.road(net.node(1000, 1000), net.node(2000, 1000));
    Dependant cell;
    road->addDependant(&cell);
    // This builds the junctions and the road and marks them valid, so each change below starts
    // from a valid road.
    net.update();
    ASSERT_TRUE(road->isValid());

    road->setWidth(3.0f);
    EXPECT_TRUE(road->isValid());
    EXPECT_EQ(cell.invalidated, 0);
    EXPECT_EQ(road->getGenParams().roadWidth, 3.0f);

    const std::vector<RoadGraph::Edge> before = road->getSegments();
    // Even identical parameters clear the valid flag, invalidate the dependant once and replot the
    // road into new segment edges.
    road->setGenParams(road->getGenParams());
    EXPECT_FALSE(road->isValid());
    EXPECT_EQ(cell.invalidated, 1);
    EXPECT_NE(road->getSegments(), before);
}

TEST_F(WorldRoadPlotTest, ANewRoadCopiesTheDefaultRecordOfItsTime)
{
    // The defaults are static and shared by all roads. They are saved here and restored right
    // after the road is made, so later tests see the usual ones.
    const RoadGenParams defaults = WorldRoad::getDefaultGenParams();
    RoadGenParams wide;
    wide.roadWidth = 11.0f;
    WorldRoad::setDefaultGenParams(wide);
    WorldRoad* road = net.road(net.node(1000, 1000), net.node(2000, 1000));
    WorldRoad::setDefaultGenParams(defaults);
    // The road kept the width the defaults had when it was made, and restoring the defaults does
    // not change it.
    EXPECT_EQ(road->getWidth(), 11.0f);
    EXPECT_EQ(WorldRoad::getDefaultGenParams().roadWidth, defaults.roadWidth);
}

TEST_F(WorldRoadPlotTest, ARoadMadeWithItsRecordPlotsAsOneGivenTheRecordAfterwards)
{
    RoadGenParams params;
    params.numOfSamples = 5;
    params.sampleDeviance = 20.0f;
    params.roadWidth = 7.0f;
    const RoadGenParams defaults = WorldRoad::getDefaultGenParams();
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(2400, 1700);
    // This road is made with the defaults and given params afterwards; its plot is then compared
    // with a road made with params from the start.
    WorldRoad* late = net.road(a, b);
    late->setGenParams(params);
    const std::vector<Vector3> latePoints = late->getPlotPoints();
    const Real lateLength = late->getPlottedLength();
    // Erasing frees a and b of the first road's segments before the second road joins the same
    // junctions.
    net.erase(late);

    WorldRoad* made = net.road(a, b, params);
    EXPECT_EQ(made->getWidth(), 7.0f);
    EXPECT_EQ(WorldRoad::getDefaultGenParams().roadWidth, defaults.roadWidth);
    // The road is not yet built, yet its plot can already be read.
    EXPECT_FALSE(made->isValid());
    // Exact equality is expected: the same junctions and parameters give the same plot.
    EXPECT_EQ(made->getPlottedLength(), lateLength);
    EXPECT_EQ(made->getPlotPoints(), latePoints);
}

TEST_F(WorldRoadPlotTest, RayCrossingParityCountsCrossingsOfThePlottedPolyline)
{
    WorldRoad* road = net.road(net.node(1000, 1000), net.node(1000, 2000));
    const std::vector<Vector3>& points = road->getPlotPoints();
    // z steps by 7.3 from 990 to past 2010, with x left of, on, just right of and far right of the
    // road line, so probes fall beside the road and beyond both ends.
    for (Real z = 990; z <= 2010; z += 7.3f)
        for (Real x : {900.0f, 1000.0f, 1020.0f, 1100.0f})
        {
            const Vector2 p(x, z);
            int crossings = 0;
            for (size_t i = 1; i < points.size(); ++i)
                crossings += rayCrossesEdge(p, toGround(points[i - 1]), toGround(points[i]));
            EXPECT_EQ(road->rayCrossingParity(p), crossings % 2 == 1) << p;
        }
    // The test reads the current plot: it neither builds nor plots.
    EXPECT_FALSE(road->isValid());
    // This is the only road, so its segments are all the edges of the plot graph.
    EXPECT_EQ(road->getSegments().size(), boost::num_edges(net.plotGraph));
}

TEST_F(WorldRoadPlotTest, ARoadEndingNearAnotherJunctionSnapsToIt)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1040, 1000);
    // c is 8 from the target b, and the snaps below use distances of 10 and then exactly 8.
    WorldNode* c = net.node(1040, 1008);
    WorldRoad* road = net.road(a, b, straightAhead());
    ASSERT_EQ(road->getSegments().size(), 1u);
    Vector2 pos;
    WorldNode* node = nullptr;
    WorldRoad* met = nullptr;
    // A single segment is never searched: it ends at the target, next to c.
    EXPECT_EQ(road->snap(10.0f, pos, node, met), SNAP_NODE);
    EXPECT_EQ(node, c);
    EXPECT_EQ(pos, c->getPosition2D());
    EXPECT_EQ(met, nullptr);
    // Exactly at the distance does not count, nor does the target itself.
    node = nullptr;
    EXPECT_EQ(road->snap(8.0f, pos, node, met), SNAP_FREE);
    // With nothing found, pos is the target and node stays null.
    EXPECT_EQ(pos, b->getPosition2D());
    EXPECT_EQ(node, nullptr);
    // The source counts when the road is shorter than the distance.
    net.clear();
    WorldNode* source = net.node(1000, 1000);
    WorldRoad* shortRoad = net.road(source, net.node(1030, 1000), straightAhead());
    EXPECT_EQ(shortRoad->snap(40.0f, pos, node, met), SNAP_NODE);
    EXPECT_EQ(node, source);
}

TEST_F(WorldRoadPlotTest, ARoadWhosePlotRunsIntoAnotherRoadMeetsIt)
{
    // This road is 2030 long, straight ahead on flat ground, so it runs along x = 2000 across the
    // line z = 2000 of the second road.
    WorldNode* south = net.node(2000, 985);
    WorldNode* north = net.node(2000, 3015);
    WorldRoad* crossed = net.road(south, north, straightAhead());
    WorldNode* west = net.node(1000, 2000);
    WorldNode* east = net.node(3000, 2000);
    // Default parameters let this plot wander, and it needs at least three segments here.
    WorldRoad* crossing = net.road(west, east);
    ASSERT_GE(crossing->getSegments().size(), 3u);
    EXPECT_TRUE(crossing->hasIntersection());
    EXPECT_TRUE(crossed->hasIntersection());

    Vector2 pos;
    WorldNode* node = nullptr;
    WorldRoad* met = nullptr;
    EXPECT_EQ(crossing->snap(10.0f, pos, node, met), SNAP_ROAD);
    EXPECT_EQ(met, crossed);
    // The meeting point lies within 0.01 of the crossed road's line at x = 2000.
    EXPECT_NEAR(pos.x, 2000.0f, 1e-2f);
    EXPECT_EQ(node, nullptr);
    // A junction within the distance of the meeting point wins.
    WorldNode* near = net.node(pos.x + 3, pos.y + 3);
    EXPECT_EQ(crossing->snap(10.0f, pos, node, met), SNAP_NODE);
    EXPECT_EQ(node, near);
}

TEST_F(WorldRoadPlotTest, RoadsMeetingOnlyAtASharedJunctionDoNotIntersect)
{
    WorldNode* centre = net.node(2000, 2000);
    // The first and third roads leave centre as their source and the second arrives at it as its
    // target, so both road ends are covered.
    WorldRoad* first = net.road(centre, net.node(3000, 2100));
    WorldRoad* second = net.road(net.node(1000, 2600), centre);
    WorldRoad* third = net.road(centre, net.node(2000, 1000));
    for (WorldRoad* road : {first, second, third})
        EXPECT_FALSE(road->hasIntersection());
    EXPECT_FALSE(centre->hasIntersectingRoad());
}
}
