// The strip of a primary road: its pairs of vertices from the junction
// corners at one end to those at the other, set off along the bisector at
// every plotted point between, with their normals and texture coordinates.
#include "tests/world/WorldTestScene.h"

#include "roadnet/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace worldtest;
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

const Real level = 100.0f;

struct StripVertex
{
    Vector3 position;
    Vector3 normal;
    float u, v;
};

/// The road's surface from its current plot and corners.
std::vector<StripVertex> strip(WorldRoad& road)
{
    road.createGeometry();
    const std::vector<float>& data = road.getSurfaceVertices();
    std::vector<StripVertex> vertices;
    for (size_t i = 0; i + 8 <= data.size(); i += 8)
        vertices.push_back(StripVertex{Vector3(&data[i]), Vector3(&data[i + 3]), data[i + 6], data[i + 7]});
    return vertices;
}

/// The road's polyline: its source junction and the end of every segment.
std::vector<Vector3> polyline(const Network& net, WorldRoad& road)
{
    std::vector<Vector3> points{road.getSrcNode()->getPosition3D()};
    for (const RoadGraph::Edge& segment : road.getSegments())
        points.push_back(net.plotGraph[boost::target(segment, net.plotGraph)]->getPosition3D());
    return points;
}

/// Distance of p from the ground line through a and b.
Real distanceFromLine(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector2 d = toGround(b - a);
    return std::abs(perpDot(d, toGround(p - a))) / d.length();
}

class RoadSurfaceTest : public ::testing::Test
{
protected:
    FunctionTerrain flat{[](Real, Real) { return level; }};
    Network net{flat};
};

TEST_F(RoadSurfaceTest, JunctionsCloserThanAThirdOfAMetreGetNoSurface)
{
    WorldRoad* road = net.road(net.node(1000, 1000), net.node(1000.2f, 1000));
    net.update();
    EXPECT_TRUE(strip(*road).empty());
    EXPECT_TRUE(road->getSurfaceIndices().empty());
    // Junctions one above the other: no ground distance at all.
    WorldRoad* upright = net.road(net.nodeAt(Vector3(2000, 100, 2000)), net.nodeAt(Vector3(2000, 300, 2000)));
    net.update();
    EXPECT_TRUE(strip(*upright).empty());
}

TEST_F(RoadSurfaceTest, AStraightLevelRoadBetweenDeadEndsIsOneQuad)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1040, 1000);
    WorldRoad* road = net.road(a, b);
    net.update();
    const std::vector<StripVertex> v = strip(*road);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(road->getSurfaceIndices(), (std::vector<Ogre::uint16>{2, 1, 0, 2, 3, 1}));
    const Real y = level + 12.0f;
    // Each pair one road width behind its junction; the A vertices on one side.
    EXPECT_LT(v[0].position.distance(Vector3(993, y, 1007)), 1e-3f);
    EXPECT_LT(v[1].position.distance(Vector3(993, y, 993)), 1e-3f);
    EXPECT_LT(v[2].position.distance(Vector3(1047, y, 1007)), 1e-3f);
    EXPECT_LT(v[3].position.distance(Vector3(1047, y, 993)), 1e-3f);
    for (const StripVertex& vertex : v)
        EXPECT_LT(vertex.normal.distance(Vector3::UNIT_Y), 1e-6f);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[1].u, 0.0f);
    EXPECT_FLOAT_EQ(v[2].u, 40.0f);
    EXPECT_FLOAT_EQ(v[3].u, 40.0f);
    EXPECT_EQ(v[0].v, 0.0f);
    EXPECT_EQ(v[1].v, 2.0f);
    EXPECT_EQ(v[2].v, 0.0f);
    EXPECT_EQ(v[3].v, 2.0f);
}

TEST_F(RoadSurfaceTest, InnerPairsKeepTheRoadWidthFromBothSegmentsAtABend)
{
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(2000, 1300);
    WorldRoad* road = net.road(a, b);
    road->setWidth(5.0f);
    net.update();
    const std::vector<Vector3> points = polyline(net, *road);
    const std::vector<StripVertex> v = strip(*road);
    ASSERT_GE(points.size(), 4u);
    // Dead ends: no point lies inside a corner line, every inner point gets a pair.
    const size_t inner = points.size() - 2;
    ASSERT_EQ(v.size(), 2 * (inner + 2));
    EXPECT_EQ(road->getSurfaceIndices().size(), 6 * (inner + 1));
    for (size_t i = 1; i <= inner; ++i)
    {
        SCOPED_TRACE(i);
        const StripVertex& first = v[2 * i];
        const StripVertex& second = v[2 * i + 1];
        EXPECT_LT(((first.position + second.position) / 2).distance(points[i]), 1e-2f);
        for (const Vector3& corner : {first.position, second.position})
        {
            EXPECT_NEAR(distanceFromLine(corner, points[i - 1], points[i]), 5.0f, 1e-2f);
            EXPECT_NEAR(distanceFromLine(corner, points[i], points[i + 1]), 5.0f, 1e-2f);
        }
        // The A vertices stay on one side: the left of the direction of travel.
        EXPECT_GT(perpDot(toGround(points[i + 1] - points[i]), toGround(first.position - points[i])), 0.0f);
        EXPECT_EQ(first.v, 0.0f);
        EXPECT_EQ(second.v, 1.0f);
    }
    // u runs along the three-dimensional length of the path.
    Real length = 0;
    for (size_t i = 1; i < points.size(); ++i)
    {
        length += points[i].distance(points[i - 1]);
        EXPECT_NEAR(v[2 * i].u, length, 1e-2f);
    }
}

TEST_F(RoadSurfaceTest, OnASlopeThePairsLieFurtherOutAndTheNormalsTiltUphill)
{
    FunctionTerrain slope([](Real, Real z) { return 0.3f * z; });
    TerrainQuery::install(&slope);
    WorldNode* a = net.node(1000, 1000);
    WorldNode* b = net.node(1000, 2000);
    WorldRoad* road = net.road(a, b);
    net.update();
    const std::vector<StripVertex> v = strip(*road);
    ASSERT_GT(v.size(), 4u);
    for (size_t i = 2; i + 2 < v.size(); i += 2)
    {
        EXPECT_GT(v[i].position.distance(v[i + 1].position) / 2, 7.0f);
        EXPECT_LT(v[i].normal.z, 0.0f);
        EXPECT_NEAR(v[i].normal.length(), 1.0f, 1e-5f);
    }
}
}
