// The banded even-odd test gives the answer of rayCrossesEdge over every
// edge: on random outlines, at their corners' heights, outside them and for
// points and edges that are not finite; and a cell answers the same from its
// filed boundary as from its roads.
#include "CellFixture.h"
#include "RandomPolygons.h"

#include "roadnet/geometry/CrossingBands.h"
#include "roadnet/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using Ogre::Real;
using Ogre::Vector2;

namespace
{
// The reference answer is pointInPolygon over every edge, which bands.parity must match point for
// point.
bool parityOfEveryEdge(const Vector2& p, const std::vector<Vector2>& outline)
{
    return pointInPolygon(p, outline);
}

std::vector<Vector2> groundOutline(const std::vector<Ogre::Vector3>& polygon)
{
    std::vector<Vector2> outline;
    for (const Ogre::Vector3& p : polygon)
        outline.push_back(toGround(p));
    return outline;
}

/// Points to test against an outline: random ones in and around its box,
/// its corners, and points at its corners' heights on either side.
std::vector<Vector2> probePoints(const std::vector<Vector2>& outline, RandomPolygons& random)
{
    std::vector<Vector2> points;
    // Random points fill a box a little larger than the 1000 given to the outline generators, so
    // many of them fall outside.
    for (int k = 0; k < 400; ++k)
        points.emplace_back(random.uniform(-1200, 1200), random.uniform(-1200, 1200));
    for (const Vector2& corner : outline)
    {
        points.push_back(corner);
        // These points lie one unit either side of a corner, at its exact height, where a ray
        // passes through the corner.
        points.emplace_back(corner.x - 1, corner.y);
        points.emplace_back(corner.x + 1, corner.y);
    }
    return points;
}

void fileBandsOutline(CrossingBands& bands, const std::vector<Vector2>& outline)
{
    // Clearing first lets one CrossingBands be refilled for each outline. The closing edge runs
    // from the last corner back to the first.
    bands.clear();
    for (size_t i = 0; i < outline.size(); ++i)
        bands.addEdge(outline[i], outline[(i + 1) % outline.size()]);
    bands.file();
}
} // namespace

TEST(CrossingBands, AnswersAsEveryEdgeOnRandomOutlines)
{
    // The seeded generator makes every run see the same outlines.
    RandomPolygons random(17);
    CrossingBands bands;
    for (int round = 0; round < 60; ++round)
    {
        // Stars (simple), clouds (crossing themselves) and long thin ones.
        const size_t n = size_t(3 + round * 7);
        std::vector<Vector2> outline;
        if (round % 3 == 0)
            outline = groundOutline(random.star(n, Vector2(0, 0), 50, 1000));
        else if (round % 3 == 1)
            outline = groundOutline(random.cloud(n, 1000));
        else
            for (const Ogre::Vector3& p : random.star(n, Vector2(0, 0), 900, 1000))
                outline.emplace_back(p.x, p.z * 0.001f);
        fileBandsOutline(bands, outline);
        ASSERT_TRUE(bands.isFiled());
        for (const Vector2& p : probePoints(outline, random))
            ASSERT_EQ(parityOfEveryEdge(p, outline), bands.parity(p)) << "round " << round << " at " << p;
    }
}

TEST(CrossingBands, EdgeCases)
{
    const Real inf = std::numeric_limits<Real>::infinity();
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::vector<Vector2> outline;
    };
    const Case cases[] = {
        {"level outline", {{0, 5}, {10, 5}, {20, 5}}},
        {"one edge", {{0, 0}, {0, 10}}},
        {"many edges over the whole height", {{0, 0}, {1, 100}, {2, 0}, {3, 100}, {4, 0}, {5, 100}, {6, 0}}},
        {"tiny height", {{0, 1}, {5, 1.0000001f}, {10, 1}}},
        {"infinite corner", {{0, 0}, {10, 0}, {inf, 10}, {0, 10}}},
        {"corner not a number", {{0, 0}, {10, 0}, {10, nan}, {0, 10}}},
    };
    // Points to the left of every outline sit at corner heights and at the outline's top and
    // bottom. Others lie among the zigzag's edges, have NaN or infinite coordinates, or fall
    // between 1 and 1.0000001.
    const Vector2 points[] = {{-1, 0}, {-1, 5}, {-1, 1}, {2, 50}, {-1, 99}, {-1, 100}, {-1, -1},
                              {nan, 5}, {-1, nan}, {-inf, 5}, {-1, inf}, {5, 1.00000005f}};
    CrossingBands bands;
    for (const Case& c : cases)
    {
        fileBandsOutline(bands, c.outline);
        for (const Vector2& p : points)
            EXPECT_EQ(parityOfEveryEdge(p, c.outline), bands.parity(p)) << c.what << " at " << p;
    }
    // Cleared and filed with no edges, the bands answer outside.
    bands.clear();
    EXPECT_FALSE(bands.isFiled());
    bands.file();
    EXPECT_FALSE(bands.parity(Vector2(0, 0)));
}

/// Cells over random star outlines whose roads are plotted through points:
/// the cell's answers from its filed boundary are those of its roads.
TEST_F(CellTest, IsInsideFromTheFiledBoundaryAnswersAsTheRoads)
{
    // Each round's star sits 3000 units to the right of the last one, so the cells never overlap.
    RandomPolygons random(5);
    for (int round = 0; round < 12; ++round)
    {
        const std::vector<Ogre::Vector3> star =
            random.star(size_t(3 + round), Vector2(2000 + 3000 * Real(round), 2000), 300, 1200);
        std::vector<cellnet::StubJunction*> junctions;
        for (const Ogre::Vector3& p : star)
            junctions.push_back(&net.junction(p.x, p.z));
        std::vector<NodeInterface*> cycle;
        for (size_t i = 0; i < junctions.size(); ++i)
        {
            const Vector2 a = junctions[i]->getPosition2D();
            const Vector2 b = junctions[(i + 1) % junctions.size()]->getPosition2D();
            std::vector<Vector2> inner;
            // Nineteen points along each side, jittered by up to 9 units, make each boundary road
            // a bent line between its junctions.
            for (int k = 1; k < 20; ++k)
                inner.push_back(a + (b - a) * (Real(k) / 20) + Vector2(random.uniform(-9, 9), random.uniform(-9, 9)));
            net.road(*junctions[i], *junctions[(i + 1) % junctions.size()], inner);
            cycle.push_back(junctions[i]);
        }
        CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
        params.roadLimit = 1;
        WorldCell& c = cell(cycle, params, 1);
        c.generateRoads();

        std::vector<Vector2> points;
        for (int k = 0; k < 300; ++k)
            points.push_back(Vector2(2000 + 3000 * Real(round), 2000) +
                             Vector2(random.uniform(-1300, 1300), random.uniform(-1300, 1300)));
        // Adds the points of every road's ground line, which lie on the boundary itself.
        for (const auto& road : net.roads)
        {
            std::vector<Vector2> line;
            road->appendGroundLine(line);
            points.insert(points.end(), line.begin(), line.end());
        }
        for (const Vector2& p : points)
        {
            bool fromRoads = false;
            // The reference is the XOR of each boundary road's own ray-crossing parity.
            for (const RoadInterface* road : c.getBoundaryRoads())
                fromRoads ^= road->rayCrossingParity(p);
            ASSERT_EQ(fromRoads, c.isInside(p)) << "round " << round << " at " << p;
        }
    }
}
