// Junction corners of primary junctions and the junction surface between
// the road ends: dead ends, roads straight on, right angles, three-way
// junctions with and without a through pair.
#include "tests/world/WorldTestScene.h"

#include "world/MovableText.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace worldtest;
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;
using Corners = std::pair<Vector3, Vector3>;

// Height of the flat test ground; every terrain point lies at it.
const Real level = 100.0f;
// Corners are expected 12 above the ground's level, at 112.
const Real height = level + 12.0f;

/// A vertex of a built mesh: position and texture coordinates.
struct MeshVertex
{
    Vector3 position;
    float u, v;
};

/// The junction surface as built, read back from its mesh (11 floats a
/// vertex: position, normal, texture u and v, tangent).
std::vector<MeshVertex> junctionSurface(const WorldNode& node)
{
    // Empty when the node built no junction surface, as at dead ends and through junctions.
    std::vector<MeshVertex> vertices;
    if (!node.getJunctionEntity())
        return vertices;
    const Ogre::SubMesh* subMesh = node.getJunctionEntity()->getMesh()->getSubMesh(0);
    // The guard locks the first vertex buffer for reading and unlocks it when the function
    // returns; the loop assumes floats in the 11-float layout above.
    Ogre::HardwareBufferLockGuard lock(subMesh->vertexData->vertexBufferBinding->getBuffer(0),
                                       Ogre::HardwareBuffer::HBL_READ_ONLY);
    const float* data = static_cast<const float*>(lock.pData);
    for (size_t i = 0; i < subMesh->vertexData->vertexCount; ++i, data += 11)
        vertices.push_back(MeshVertex{Vector3(data), data[6], data[7]});
    return vertices;
}

class JunctionCornersTest : public ::testing::Test
{
protected:
    /// A junction at (1000, 1000) with a road to each given ground point, of
    /// the given width, all built.
    WorldNode* junction(const std::vector<Vector2>& ends, const std::vector<Real>& widths)
    {
        // ends and widths are paired by index, so they must have the same length; a ground point's
        // y becomes the world z.
        WorldNode* centre = net.node(1000, 1000);
        for (size_t i = 0; i < ends.size(); ++i)
        {
            WorldRoad* road = net.road(centre, net.node(ends[i].x, ends[i].y));
            road->setWidth(widths[i]);
        }
        // Corners and junction meshes exist only after update.
        net.update();
        return centre;
    }

    /// The corners of the i-th road at the junction (roads leave it).
    Corners cornersOf(WorldNode& node, size_t i)
    {
        // Roads leave the junction, so their first segment is the one touching it; i indexes
        // net.roads in the order junction() made the roads.
        const RoadGraph::Edge edge = net.roads[i]->getSegments().front();
        // Fails the test, without stopping it, if the node holds no corner pair for this edge.
        EXPECT_EQ(node.getCorners().count(edge), 1u) << "road " << i;
        return node.getJunctionCorners(edge);
    }

    FunctionTerrain flat{[](Real, Real) { return level; }};
    Network net{flat};
};

void expectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_LT(actual.distance(expected), 1e-3f) << actual << " is not " << expected;
}

TEST_F(JunctionCornersTest, ADeadEndClosesTheRoadOneWidthBehindTheJunction)
{
    WorldNode* end = junction({Vector2(1040, 1000)}, {7.0f});
    const Corners c = cornersOf(*end, 0);
    // A width of 7 puts the closing corners at x 1000 - 7 = 993 and z 1000 ± 7.
    expectNear(c.first, Vector3(993, height, 1007));
    expectNear(c.second, Vector3(993, height, 993));
    EXPECT_EQ(end->getJunctionEntity(), nullptr);
    EXPECT_FALSE(end->getMarker()->getVisible());
    EXPECT_FALSE(end->getLabelObject()->getVisible());
}

TEST_F(JunctionCornersTest, RoadsStraightOnMeetAtTheMeanWidthWithAFlatFan)
{
    WorldNode* centre = junction({Vector2(1040, 1000), Vector2(960, 1000)}, {5.0f, 7.0f});
    const Corners east = cornersOf(*centre, 0);
    const Corners west = cornersOf(*centre, 1);
    // The first corner lies on the left of the road leaving the junction.
    expectNear(east.first, Vector3(1000, height, 1006));
    // Widths 5 and 7 meet at their mean, 6, so both roads share the corners at z 1006 and 994,
    // swapped because they leave in opposite directions.
    expectNear(east.second, Vector3(1000, height, 994));
    expectNear(west.first, Vector3(1000, height, 994));
    expectNear(west.second, Vector3(1000, height, 1006));
    const std::vector<MeshVertex> fan = junctionSurface(*centre);
    ASSERT_EQ(fan.size(), 6u);
    // Two triangles of three vertices each; a zero cross product means a triangle has no area, so
    // the fan lies flat along the shared edge.
    for (size_t i = 0; i < fan.size(); i += 3)
    {
        const Vector3 area = (fan[i + 1].position - fan[i].position).crossProduct(fan[i + 2].position - fan[i].position);
        EXPECT_NEAR(area.length(), 0.0f, 1e-3f);
    }
}

TEST_F(JunctionCornersTest, AtARightAngleTheInnerCornerKeepsEachRoadsWidth)
{
    WorldNode* centre = junction({Vector2(1040, 1000), Vector2(1000, 1040)}, {7.0f, 4.0f});
    // Inside the angle: 7 from the east road's line, 4 from the north road's.
    expectNear(cornersOf(*centre, 0).first, Vector3(1004, height, 1007));
    // The north road's second corner is the east road's first: the two share the inner corner.
    expectNear(cornersOf(*centre, 1).second, Vector3(1004, height, 1007));
    EXPECT_NE(centre->getJunctionEntity(), nullptr);
}

TEST_F(JunctionCornersTest, TwoRoadsOfEqualWidthRunThroughAThreeWayJunction)
{
    // The two of width 7 go through, at a right angle as well as straight.
    for (const Vector2& branch : {Vector2(970, 970), Vector2(1000, 960)})
    {
        SCOPED_TRACE(branch);
        WorldNode* centre = junction({Vector2(1040, 1000), Vector2(1000, 1040), branch}, {7.0f, 7.0f, 5.0f});
        const Corners first = cornersOf(*centre, 0);
        const Corners second = cornersOf(*centre, 1);
        // A through pair shares its corners crosswise and needs no junction surface; the branch
        // still gets its own corners, giving three entries.
        expectNear(first.first, second.second);
        expectNear(first.second, second.first);
        EXPECT_EQ(centre->getJunctionEntity(), nullptr);
        EXPECT_EQ(centre->getCorners().size(), 3u);
        // Empties the network so the second branch builds a fresh junction at the same point.
        net.clear();
    }
}

TEST_F(JunctionCornersTest, OfThreeEqualRoadsTheMostNearlyOppositeRunThrough)
{
    // The west end is 2 off the east road's line, so east and west are nearly opposite, while
    // north is at a right angle to both.
    WorldNode* centre = junction({Vector2(1040, 1000), Vector2(1000, 1040), Vector2(960, 1002)}, {7.0f, 7.0f, 7.0f});
    const Corners east = cornersOf(*centre, 0);
    const Corners west = cornersOf(*centre, 2);
    expectNear(east.first, west.second);
    expectNear(east.second, west.first);
    EXPECT_EQ(centre->getJunctionEntity(), nullptr);
}

TEST_F(JunctionCornersTest, ThreeDifferentWidthsMakeAGeneralJunctionWithAFan)
{
    WorldNode* centre = junction({Vector2(1040, 1000), Vector2(1000, 1040), Vector2(960, 1000)}, {5.0f, 6.0f, 7.0f});
    const std::vector<MeshVertex> fan = junctionSurface(*centre);
    // One triangle per road: three roads give nine vertices and nine indices.
    ASSERT_EQ(fan.size(), 9u);
    EXPECT_EQ(centre->getJunctionEntity()->getMesh()->getSubMesh(0)->indexData->indexCount, 9u);
    EXPECT_EQ(centre->getJunctionEntity()->getMesh()->getSubMesh(0)->getMaterialName(), "tz/RoadJunction");
    for (size_t i = 0; i < fan.size(); i += 3)
    {
        // Corners at the junction's height, in its own coordinates; the
        // centre last.
        EXPECT_EQ(fan[i].position.y, 0.0f);
        EXPECT_EQ(fan[i + 2].position, Vector3::ZERO);
        EXPECT_EQ(fan[i].u, 1.0f);
        EXPECT_EQ(fan[i + 1].u, 0.0f);
        EXPECT_EQ(fan[i + 2].u, 0.5f);
    }
}

TEST_F(JunctionCornersTest, TheFanCentreTextureGrowsWithTheCornersDistanceUpToOne)
{
    // Sharp angles put the corners between a bundle of roads far out.
    const auto at = [](Real degrees) {
        const Real a = Ogre::Degree(degrees).valueRadians();
        return Vector2(1000 + 40 * std::cos(a), 1000 + 40 * std::sin(a));
    };
    // Roads at 0, 5 and 10 degrees bundle together opposite one at 180, and four roads give four
    // triangles.
    WorldNode* centre = junction({at(0), at(5), at(10), at(180)}, {7.0f, 7.0f, 7.0f, 7.0f});
    const std::vector<MeshVertex> fan = junctionSurface(*centre);
    ASSERT_EQ(fan.size(), 12u);
    bool reachedOne = false;
    for (size_t i = 0; i < fan.size(); i += 3)
    {
        const Real distance = ((fan[i].position + fan[i + 1].position) / 2).length();
        // The centre's v is a quarter of the corners' mean distance in road widths of 7, capped at
        // 1: a distance of 14 gives 0.25 * 14 / 7 = 0.5, and 28 or more gives 1.
        EXPECT_FLOAT_EQ(fan[i + 2].v, std::min(0.25f * distance / 7.0f, 1.0f));
        // The sharp angles must push at least one triangle's corners 28 or more out, where v is
        // capped.
        reachedOne |= distance >= 28.0f && fan[i + 2].v == 1.0f;
    }
    EXPECT_TRUE(reachedOne);
}

TEST_F(JunctionCornersTest, RoadsWithoutWidthGiveAFiniteFan)
{
    // Zero widths must not make the corners or texture coordinates infinite or NaN.
    WorldNode* centre = junction({Vector2(1040, 1000), Vector2(1000, 1040)}, {0.0f, 0.0f});
    for (const MeshVertex& vertex : junctionSurface(*centre))
    {
        EXPECT_TRUE(std::isfinite(vertex.u) && std::isfinite(vertex.v));
        EXPECT_TRUE(std::isfinite(vertex.position.length()));
    }
}

TEST_F(JunctionCornersTest, TwoRoadsLeavingInTheSameDirectionNeverStopTheBuild)
{
    // Two roads leave east along the same line, so their directions coincide; the test asks only
    // that every corner stays finite and every road still builds.
    WorldNode* centre = junction({Vector2(1040, 1000), Vector2(1080, 1000), Vector2(1000, 1040)}, {7.0f, 6.0f, 5.0f});
    for (size_t i = 0; i < 3; ++i)
    {
        const Corners c = centre->getJunctionCorners(net.roads[i]->getSegments().front());
        EXPECT_TRUE(std::isfinite(c.first.length()) && std::isfinite(c.second.length()));
    }
    for (WorldRoad* road : net.roads)
        EXPECT_NO_THROW(road->build());
}

TEST_F(JunctionCornersTest, AJunctionLeftWithoutRoadsHidesItsMarkerAndKeepsItsCorners)
{
    WorldNode* end = junction({Vector2(1040, 1000)}, {7.0f});
    const Corners before = cornersOf(*end, 0);
    net.erase(net.roads[0]);
    // Selecting the node before the update checks that a selected junction with no roads still
    // keeps its marker and label hidden.
    end->setSelected(true);
    net.update();
    EXPECT_EQ(end->getCachedDegree(), 0u);
    EXPECT_FALSE(end->getMarker()->getVisible());
    EXPECT_FALSE(end->getLabelObject()->getVisible());
    ASSERT_EQ(end->getCorners().size(), 1u);
    // The stored corners keep the values the erased road had.
    EXPECT_EQ(end->getCorners().begin()->second, before);
}

TEST_F(JunctionCornersTest, ARoadWithoutCornersAtAJunctionIsDrawnToItsCentre)
{
    WorldNode* end = net.node(1000, 1000);
    // No update follows, so no corners have been worked out for this road, and both fall back to
    // the node's own 3D position.
    WorldRoad* road = net.road(end, net.node(1040, 1000));
    const Corners c = end->getJunctionCorners(road->getSegments().front());
    EXPECT_EQ(c.first, end->getPosition3D());
    EXPECT_EQ(c.second, end->getPosition3D());
}
}
