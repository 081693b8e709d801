#include "roadnet/cell/LotRing.h"

#include "roadnet/geometry/Geometry.h"

#include "DegeneratePolygons.h"
#include "RandomPolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Ogre::Real;
using Ogre::Vector3;

namespace
{
/// The square (0,0)-(10,10) on the ground, counter-clockwise from the origin;
/// its bottom and top edges front a road.
std::vector<Vector3> square()
{
    return {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)};
}
const std::vector<bool> squareFlags = {true, false, true, false};

/// The pieces of a split of ring along the line through a and b; none when
/// it leaves the ring whole.
struct Pieces
{
    std::vector<LotRing> rings;

    Pieces(const LotRing& ring, const Vector3& a, const Vector3& b)
    {
        // A ring of earlier storage past the pieces stays as it was.
        rings.emplace_back(std::vector<Vector3>(7, Vector3(1, 2, 3)), true);
        rings.resize(ring.split(a, b, rings));
    }
    size_t size() const { return rings.size(); }
    const LotRing& operator[](size_t i) const { return rings[i]; }
};

/// Summed length of the edges whose flag is set.
Real roadFrontage(const LotRing& ring)
{
    Real length = 0;
    const LotRing::Node* nodes = ring.getNodes();
    for (unsigned i = 0; i < ring.getCount(); ++i)
    {
        if (nodes[i].roadFacing)
            length += toGround(nodes[(i + 1) % ring.getCount()].point - nodes[i].point).length();
    }
    return length;
}

/// Expects ring's longest edges to be those of a ring made from its corners.
void expectLongestAsFound(const LotRing& ring)
{
    const LotRing twin(ring.getPoints(), ring.getRoadFacing());
    for (bool flag : {false, true})
    {
        Real length2 = -1;
        Real twinLength2 = -2;
        EXPECT_EQ(twin.getLongestEdge(flag, twinLength2), ring.getLongestEdge(flag, length2));
        EXPECT_EQ(twinLength2, length2);
    }
}
} // namespace

TEST(LotRing, BuildsARingOfItsPoints)
{
    LotRing ring(square(), true);
    EXPECT_EQ(4u, ring.getCount());
    EXPECT_EQ(square(), ring.getPoints());
    EXPECT_EQ(std::vector<bool>(4, true), ring.getRoadFacing());
    EXPECT_TRUE(ring.hasRoadFacingEdge());
    EXPECT_FALSE(LotRing(square(), false).hasRoadFacingEdge());
    EXPECT_EQ(squareFlags, LotRing(square(), squareFlags).getRoadFacing());
    // Flags missing at the end front no road.
    EXPECT_EQ((std::vector<bool>{true, false, false, false}),
              LotRing(square(), std::vector<bool>{true}).getRoadFacing());

    LotRing empty(std::vector<Vector3>(), true);
    EXPECT_EQ(0u, empty.getCount());
    EXPECT_FALSE(empty.hasRoadFacingEdge());
    EXPECT_TRUE(empty.getPoints().empty());
}

TEST(LotRing, AssignReplacesCornersFlagsAndLongestEdges)
{
    LotRing ring(square(), squareFlags);
    const std::vector<Vector3> triangle = {Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(0, 0, 4)};
    ring.assign(triangle, false);
    EXPECT_EQ(triangle, ring.getPoints());
    EXPECT_EQ(std::vector<bool>(3, false), ring.getRoadFacing());
    Real length2 = -1;
    EXPECT_EQ(LotRing::NO_EDGE, ring.getLongestEdge(true, length2));
    EXPECT_EQ(1u, ring.getLongestEdge(false, length2));
    EXPECT_EQ(25, length2);

    ring.assign(std::vector<Vector3>(), true);
    EXPECT_EQ(0u, ring.getCount());
    EXPECT_EQ(LotRing::NO_EDGE, ring.getLongestEdge(false, length2));
}

TEST(LotRing, PiecesCutAsRingsOfTheirCornersDo)
{
    // A piece of a cut carries corners, flags and longest edges as a ring
    // made from its corners would have them.
    const Pieces pieces(LotRing(square(), squareFlags), Vector3(4, 0, 0), Vector3(4, 0, 10));
    ASSERT_EQ(2u, pieces.size());
    const LotRing& piece = pieces[1];
    const LotRing twin(piece.getPoints(), piece.getRoadFacing());
    expectLongestAsFound(piece);

    const Pieces expected(twin, Vector3(0, 0, 5), Vector3(10, 0, 5));
    const Pieces cut(piece, Vector3(0, 0, 5), Vector3(10, 0, 5));
    ASSERT_EQ(2u, cut.size());
    ASSERT_EQ(expected.size(), cut.size());
    for (size_t i = 0; i < cut.size(); ++i)
    {
        EXPECT_EQ(expected[i].getPoints(), cut[i].getPoints());
        EXPECT_EQ(expected[i].getRoadFacing(), cut[i].getRoadFacing());
        expectLongestAsFound(cut[i]);
    }
}

TEST(LotRing, CopiesAndSwapsCarryCornersAndLongestEdges)
{
    LotRing ring(square(), squareFlags);
    LotRing other(std::vector<Vector3>{Vector3(0, 0, 0), Vector3(0, 0, 12), Vector3(-1, 0, 1)}, true);
    swap(ring, other);
    EXPECT_EQ(square(), other.getPoints());
    EXPECT_EQ(squareFlags, other.getRoadFacing());
    Real length2 = -1;
    EXPECT_EQ(0u, ring.getLongestEdge(true, length2));
    EXPECT_EQ(144, length2);
    EXPECT_EQ(LotRing::NO_EDGE, ring.getLongestEdge(false, length2));

    ring = other;
    EXPECT_EQ(square(), ring.getPoints());
    EXPECT_EQ(1u, ring.getLongestEdge(false, length2));
    EXPECT_EQ(100, length2);
}

TEST(LotRing, LongestEdgeIsTheFirstOfEqualOnesWithTheFlag)
{
    // Ground lengths 10, 10, 10, 10; the heights do not count.
    std::vector<Vector3> points = square();
    points[2].y = 50;
    const LotRing ring(points, squareFlags);
    Real length2 = -1;
    EXPECT_EQ(0u, ring.getLongestEdge(true, length2));
    EXPECT_EQ(100, length2);
    EXPECT_EQ(1u, ring.getLongestEdge(false, length2));
    EXPECT_EQ(100, length2);

    // The top edge cut into 6 and 4.
    points.insert(points.begin() + 3, Vector3(4, 0, 10));
    const LotRing cut(points, {true, false, true, true, false});
    EXPECT_EQ(0u, cut.getLongestEdge(true, length2));
    EXPECT_EQ(100, length2);

    const LotRing rectangle(
        {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 12), Vector3(0, 0, 12)}, true);
    EXPECT_EQ(1u, rectangle.getLongestEdge(true, length2));
    EXPECT_EQ(144, length2);
}

TEST(LotRing, LongestEdgeIsNoneWithoutAnEdgeLongerThanZero)
{
    Real length2 = -1;
    LotRing roadOnly(square(), true);
    EXPECT_EQ(LotRing::NO_EDGE, roadOnly.getLongestEdge(false, length2));
    EXPECT_EQ(0, length2);

    LotRing point(std::vector<Vector3>(3, Vector3(2, 0, 2)), true);
    length2 = -1;
    EXPECT_EQ(LotRing::NO_EDGE, point.getLongestEdge(true, length2));
    EXPECT_EQ(0, length2);

    LotRing empty(std::vector<Vector3>(), true);
    EXPECT_EQ(LotRing::NO_EDGE, empty.getLongestEdge(true, length2));

    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    LotRing broken({Vector3(0, 0, 0), Vector3(nan, 0, 0), Vector3(0, 0, 3)}, true);
    EXPECT_EQ(2u, broken.getLongestEdge(true, length2));
    EXPECT_EQ(9, length2);
}

TEST(LotRing, CutThroughTwoEdgesGivesTwoPiecesWithTheirFlags)
{
    // Heights rise along x on the bottom edge and fall along it on the top.
    std::vector<Vector3> points = square();
    points[1].y = 10;
    points[2].y = 10;
    const Pieces pieces(LotRing(points, squareFlags), Vector3(4, 0, 0), Vector3(4, 0, 10));

    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ((std::vector<Vector3>{Vector3(4, 4, 0), Vector3(4, 4, 10), Vector3(0, 0, 10),
                                    Vector3(0, 0, 0)}),
              pieces[0].getPoints());
    EXPECT_EQ((std::vector<Vector3>{Vector3(4, 4, 10), Vector3(4, 4, 0), Vector3(10, 10, 0),
                                    Vector3(10, 10, 10)}),
              pieces[1].getPoints());
    // The new edges along the cut front no road; the cut edges keep their
    // flag on both sides.
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ((std::vector<bool>{false, true, false, true}), pieces[i].getRoadFacing());
        expectLongestAsFound(pieces[i]);
    }
}

TEST(LotRing, CutThroughCornersUsesThem)
{
    const Pieces pieces(LotRing(square(), squareFlags), Vector3(0, 0, 0), Vector3(10, 0, 10));

    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ((std::vector<Vector3>{Vector3(0, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)}),
              pieces[0].getPoints());
    EXPECT_EQ((std::vector<bool>{false, true, false}), pieces[0].getRoadFacing());
    EXPECT_EQ((std::vector<Vector3>{Vector3(10, 0, 10), Vector3(0, 0, 0), Vector3(10, 0, 0)}),
              pieces[1].getPoints());
    EXPECT_EQ((std::vector<bool>{false, true, false}), pieces[1].getRoadFacing());
}

TEST(LotRing, CutThroughTheHeadCountsItOnce)
{
    // Walking from the head, the head is the last crossing found: the edge
    // into it is the ring's last edge.
    const Pieces pieces(LotRing(square(), squareFlags), Vector3(0, 0, 0), Vector3(-10, 0, -10));

    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ((std::vector<Vector3>{Vector3(10, 0, 10), Vector3(0, 0, 0), Vector3(10, 0, 0)}),
              pieces[0].getPoints());
    EXPECT_EQ((std::vector<Vector3>{Vector3(0, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)}),
              pieces[1].getPoints());
    for (size_t i = 0; i < 2; ++i)
        expectLongestAsFound(pieces[i]);
}

TEST(LotRing, ConcaveRingCutThroughBothArmsGivesThreePieces)
{
    // A U open towards +z, cut across both arms.
    const std::vector<Vector3> u = {Vector3(0, 0, 0), Vector3(30, 0, 0), Vector3(30, 0, 20),
        Vector3(20, 0, 20), Vector3(20, 0, 5), Vector3(10, 0, 5), Vector3(10, 0, 20),
        Vector3(0, 0, 20)};
    for (bool reversed : {false, true})
    {
        const LotRing ring(u, true);
        const Vector3 a(-5, 0, 15);
        const Vector3 b(35, 0, 15);
        const Pieces pieces(ring, reversed ? b : a, reversed ? a : b);

        ASSERT_EQ(3u, pieces.size()) << reversed;
        std::vector<Real> areas;
        for (size_t i = 0; i < 3; ++i)
            areas.push_back(polygonArea(pieces[i].getPoints()));
        std::sort(areas.begin(), areas.end());
        EXPECT_EQ((std::vector<Real>{50, 50, 350}), areas);
    }
}

TEST(LotRing, CombCutAcrossItsTeethGivesAPiecePerToothAndTheBase)
{
    // Twenty teeth of width 1 standing on a base 2 deep: a line across the
    // teeth meets forty edges, more than a cut sorts by insertion.
    const int teeth = 20;
    std::vector<Vector3> comb = {Vector3(0, 0, 0), Vector3(2 * teeth - 1, 0, 0)};
    for (int t = teeth - 1; t >= 0; --t)
    {
        comb.push_back(Vector3(Real(2 * t + 1), 0, 10));
        comb.push_back(Vector3(Real(2 * t), 0, 10));
        if (t > 0)
        {
            comb.push_back(Vector3(Real(2 * t), 0, 2));
            comb.push_back(Vector3(Real(2 * t - 1), 0, 2));
        }
    }
    const LotRing ring(comb, true);
    for (bool reversed : {false, true})
    {
        const Vector3 a(-1, 0, 5);
        const Vector3 b(2 * teeth, 0, 5);
        const Pieces pieces(ring, reversed ? b : a, reversed ? a : b);
        ASSERT_EQ(size_t(teeth + 1), pieces.size()) << reversed;
        Real area = 0;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            area += polygonArea(pieces[i].getPoints());
            expectLongestAsFound(pieces[i]);
            // Each piece has one edge along the line per tooth it holds.
            const std::vector<bool> flags = pieces[i].getRoadFacing();
            EXPECT_EQ(pieces[i].getCount() == 4 ? 1 : teeth,
                      std::count(flags.begin(), flags.end(), false)) << i;
        }
        EXPECT_FLOAT_EQ(polygonArea(comb), area) << reversed;
    }
}

TEST(LotRing, LineMissingOrTouchingLeavesTheRingAlone)
{
    struct Line
    {
        const char* name;
        Vector3 a, b;
    };
    const Line lines[] = {
        {"missing", Vector3(20, 0, 0), Vector3(20, 0, 10)},
        {"touching the head from below", Vector3(0, 0, 0), Vector3(10, 0, -10)},
        {"touching the head from above", Vector3(0, 0, 0), Vector3(-10, 0, 10)},
        {"touching a corner", Vector3(10, 0, 10), Vector3(20, 0, 0)},
        {"along an edge", Vector3(0, 0, 0), Vector3(10, 0, 0)},
        {"along an edge the other way", Vector3(10, 0, 0), Vector3(0, 0, 0)},
        {"along the last edge", Vector3(0, 0, 10), Vector3(0, 0, 0)},
        {"of no length", Vector3(5, 0, 5), Vector3(5, 0, 5)},
        {"straight up", Vector3(5, 0, 5), Vector3(5, 10, 5)},
    };
    for (const Line& line : lines)
    {
        const LotRing ring(square(), squareFlags);
        std::vector<LotRing> pieces(1, LotRing(square(), true));
        EXPECT_EQ(0u, ring.split(line.a, line.b, pieces)) << line.name;
        ASSERT_EQ(1u, pieces.size()) << line.name;
        EXPECT_EQ(std::vector<bool>(4, true), pieces[0].getRoadFacing()) << line.name;
        EXPECT_EQ(square(), ring.getPoints()) << line.name;
        EXPECT_EQ(squareFlags, ring.getRoadFacing()) << line.name;
    }
}

TEST(LotRing, TouchingCornerDoesNotStopACut)
{
    // A W: its middle notch reaches down to the line z = 10 that crosses the
    // two outer sides.
    const std::vector<Vector3> w = {Vector3(0, 0, 0), Vector3(20, 0, 0), Vector3(20, 0, 20),
        Vector3(10, 0, 10), Vector3(0, 0, 20)};
    for (bool reversed : {false, true})
    {
        const LotRing ring(w, true);
        const Vector3 a(-5, 0, 10);
        const Vector3 b(25, 0, 10);
        const Pieces pieces(ring, reversed ? b : a, reversed ? a : b);
        ASSERT_EQ(2u, pieces.size()) << reversed;
        EXPECT_EQ(polygonArea(w), polygonArea(pieces[0].getPoints()) +
                                      polygonArea(pieces[1].getPoints()));
    }
}

TEST(LotRing, OddCrossingsLeaveTheRingAlone)
{
    // Rounding puts the corner n on the line and m, one edge on, just above
    // it, though the edge n-m is parallel to the line: that edge is no
    // crossing, and the only one left is the edge q-r.
    const Vector3 a(-6.69291592f, 0, 3.04597759f);
    const Vector3 b = a + Vector3(8, 0, -2);
    ASSERT_EQ(Vector3(8, 0, -2), b - a);
    const Vector3 n(-31.0503769f, 0, 9.1353426f);
    const Vector3 m(-15.0503769f, 0, 5.1353426f);
    const std::vector<Vector3> points = {n, m, m + Vector3(0, 0, -20), n + Vector3(0, 0, 20)};
    const LotRing ring(points, true);
    EXPECT_EQ(0u, Pieces(ring, a, b).size());
    EXPECT_EQ(points, ring.getPoints());
    EXPECT_EQ(std::vector<bool>(4, true), ring.getRoadFacing());
}

TEST(LotRing, CutsKeepAreaAndFrontageOfRandomOutlines)
{
    RandomPolygons random(11);
    int cut = 0;
    for (int trial = 0; trial < 300; ++trial)
    {
        const std::vector<Vector3> points =
            random.star(3 + trial % 9, Ogre::Vector2(0, 0), trial % 2 ? 5.0f : 20.0f, 20.0f);
        std::vector<bool> flags;
        for (size_t i = 0; i < points.size(); ++i)
            flags.push_back(random.uniform(0, 1) < 0.5f);
        const LotRing ring(points, flags);
        const Real area = polygonArea(points);
        const Real frontage = roadFrontage(ring);

        // Every third line runs through a corner.
        Vector3 a(random.uniform(-10, 10), 0, random.uniform(-10, 10));
        if (trial % 3 == 0)
            a = points[trial % points.size()];
        const Real angle = random.uniform(0, Ogre::Math::TWO_PI);
        const Vector3 b = a + Vector3(std::cos(angle), 0, std::sin(angle));
        const Pieces pieces(ring, a, b);

        cut += pieces.size() > 1;
        // A ring the line leaves whole counts as its only piece.
        const std::vector<LotRing> result = pieces.size() ? pieces.rings : std::vector<LotRing>{ring};
        Real pieceArea = 0;
        Real pieceFrontage = 0;
        for (const LotRing& piece : result)
        {
            ASSERT_GE(piece.getCount(), 3u);
            expectLongestAsFound(piece);
            pieceArea += polygonArea(piece.getPoints());
            pieceFrontage += roadFrontage(piece);
        }
        EXPECT_NEAR(area, pieceArea, 1e-3f * area) << "trial " << trial;
        EXPECT_NEAR(frontage, pieceFrontage, 1e-3f * (frontage + 1)) << "trial " << trial;
    }
    // Most lines run through the outlines: the sums above are not all trivial.
    EXPECT_GT(cut, 200);
}

TEST(LotRing, DegenerateOutlinesSplitWithoutHarm)
{
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const std::pair<Vector3, Vector3> lines[] = {
        {Vector3(1, 0, -100), Vector3(1, 0, 100)},
        {Vector3(0, 0, 0), Vector3(1, 0, 1)},
        {Vector3(0, 0, 0), Vector3(0, 0, 0)},
        {Vector3(nan, 0, 0), Vector3(1, 0, 1)},
    };
    for (const DegeneratePolygon& polygon : degeneratePolygons())
    {
        for (const auto& line : lines)
        {
            const LotRing ring(polygon.points, true);
            const Pieces pieces(ring, line.first, line.second);
            unsigned nodes = 0;
            for (size_t i = 0; i < pieces.size(); ++i)
            {
                expectLongestAsFound(pieces[i]);
                nodes += pieces[i].getCount();
            }
            // A cut keeps every corner.
            if (pieces.size() > 0)
            {
                EXPECT_GE(nodes, ring.getCount()) << polygon.name;
            }
        }
    }
}
