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
/// A ring over the points with one flag per edge.
LotRing* makeRing(const std::vector<Vector3>& points, const std::vector<bool>& flags)
{
    LotRing* ring = new LotRing(points, false);
    LotRing::Node* node = ring->getHead();
    for (bool flag : flags)
    {
        node->roadFacing = flag;
        node = node->next;
    }
    return ring;
}

/// The square (0,0)-(10,10) on the ground, counter-clockwise from the origin;
/// its bottom and top edges front a road.
std::vector<Vector3> square()
{
    return {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)};
}
const std::vector<bool> squareFlags = {true, false, true, false};

/// Owns the pieces of a split.
struct Pieces
{
    std::vector<std::unique_ptr<LotRing>> rings;

    explicit Pieces(const std::vector<LotRing*>& pieces)
    {
        for (LotRing* piece : pieces)
            rings.emplace_back(piece);
    }
    size_t size() const { return rings.size(); }
    const LotRing& operator[](size_t i) const { return *rings[i]; }
};

/// Checks that next and prev agree and that the ring closes after count nodes.
void expectLinked(const LotRing& ring)
{
    const LotRing::Node* node = ring.getHead();
    for (unsigned i = 0; i < ring.getCount(); ++i, node = node->next)
    {
        ASSERT_EQ(node, node->next->prev);
        if (i + 1 < ring.getCount())
        {
            ASSERT_NE(ring.getHead(), node->next);
        }
    }
    EXPECT_EQ(ring.getHead(), node);
}

/// Summed length of the edges whose flag is set.
Real roadFrontage(const LotRing& ring)
{
    Real length = 0;
    const LotRing::Node* node = ring.getHead();
    for (unsigned i = 0; i < ring.getCount(); ++i, node = node->next)
    {
        if (node->roadFacing)
            length += toGround(node->next->point - node->point).length();
    }
    return length;
}
} // namespace

TEST(LotRing, BuildsALinkedRingOfItsPoints)
{
    LotRing ring(square(), true);
    EXPECT_EQ(4u, ring.getCount());
    EXPECT_EQ(square(), ring.getPoints());
    EXPECT_EQ(std::vector<bool>(4, true), ring.getRoadFacing());
    expectLinked(ring);
    EXPECT_TRUE(ring.hasRoadFacingEdge());
    EXPECT_FALSE(LotRing(square(), false).hasRoadFacingEdge());

    LotRing empty(std::vector<Vector3>(), true);
    EXPECT_EQ(nullptr, empty.getHead());
    EXPECT_FALSE(empty.hasRoadFacingEdge());
}

TEST(LotRing, GatherKeepsPointsFlagsAndCutsButTakesNewNodes)
{
    // A piece of a cut: nodes of the first ring, new crossings and bridges.
    LotRing* ring = makeRing(square(), squareFlags);
    Pieces pieces(ring->split(Vector3(4, 0, 0), Vector3(4, 0, 10)));
    ASSERT_EQ(2u, pieces.size());
    LotRing& piece = *pieces.rings[1];
    const std::vector<Vector3> points = piece.getPoints();
    const std::vector<bool> flags = piece.getRoadFacing();
    const LotRing::Node* oldHead = piece.getHead();

    piece.gather();
    EXPECT_NE(oldHead, piece.getHead());
    EXPECT_EQ(points, piece.getPoints());
    EXPECT_EQ(flags, piece.getRoadFacing());
    expectLinked(piece);
    // Side by side, in ring order.
    const LotRing::Node* node = piece.getHead();
    for (unsigned i = 0; i + 1 < piece.getCount(); ++i, node = node->next)
        EXPECT_EQ(node + 1, node->next);

    // It cuts as it did before.
    std::unique_ptr<LotRing> twin(makeRing(points, flags));
    const Pieces expected(twin.release()->split(Vector3(0, 0, 5), Vector3(10, 0, 5)));
    const Pieces cut(pieces.rings[1].release()->split(Vector3(0, 0, 5), Vector3(10, 0, 5)));
    ASSERT_EQ(expected.size(), cut.size());
    for (size_t i = 0; i < cut.size(); ++i)
    {
        EXPECT_EQ(expected[i].getPoints(), cut[i].getPoints());
        EXPECT_EQ(expected[i].getRoadFacing(), cut[i].getRoadFacing());
    }

    LotRing empty(std::vector<Vector3>(), true);
    empty.gather();
    EXPECT_EQ(nullptr, empty.getHead());
    EXPECT_EQ(0u, empty.getCount());
}

TEST(LotRing, InsertAfterSplitsAnEdgeKeepingItsFlag)
{
    std::unique_ptr<LotRing> ring(makeRing(square(), squareFlags));
    LotRing::Node* second = ring->getHead()->next;
    LotRing::Node* added = ring->insertAfter(second, Vector3(10, 0, 5));
    EXPECT_EQ(5u, ring->getCount());
    EXPECT_EQ(second->next, added);
    EXPECT_FALSE(added->roadFacing);
    EXPECT_EQ((std::vector<bool>{true, false, false, true, false}), ring->getRoadFacing());
    expectLinked(*ring);
}

TEST(LotRing, ClearAndReleaseLeaveAnEmptyRing)
{
    LotRing ring(square(), true);
    ring.clear();
    EXPECT_EQ(nullptr, ring.getHead());
    EXPECT_EQ(0u, ring.getCount());
    EXPECT_TRUE(ring.getPoints().empty());
    ring.clear();

    LotRing* source = new LotRing(square(), true);
    LotRing adopter(*source, source->getHead(), source->getCount());
    source->release();
    EXPECT_EQ(nullptr, source->getHead());
    EXPECT_EQ(0u, source->getCount());
    delete source; // frees no node: they belong to adopter now
    EXPECT_EQ(square(), adopter.getPoints());
}

TEST(LotRing, LongestEdgeIsTheFirstOfEqualOnesWithTheFlag)
{
    // Ground lengths 10, 10, 10, 10; the heights do not count.
    std::vector<Vector3> points = square();
    points[2].y = 50;
    std::unique_ptr<LotRing> ring(makeRing(points, squareFlags));
    Real length2 = -1;
    EXPECT_EQ(ring->getHead(), ring->getLongestEdge(true, length2));
    EXPECT_EQ(100, length2);
    EXPECT_EQ(ring->getHead()->next, ring->getLongestEdge(false, length2));
    EXPECT_EQ(100, length2);

    ring->insertAfter(ring->getHead()->next->next, Vector3(4, 0, 10)); // top edge: 6 and 4
    EXPECT_EQ(ring->getHead(), ring->getLongestEdge(true, length2));

    std::unique_ptr<LotRing> rectangle(makeRing(
        {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 12), Vector3(0, 0, 12)},
        {true, true, true, true}));
    EXPECT_EQ(rectangle->getHead()->next, rectangle->getLongestEdge(true, length2));
    EXPECT_EQ(144, length2);
}

TEST(LotRing, LongestEdgeIsNullWithoutAnEdgeLongerThanZero)
{
    Real length2 = -1;
    LotRing roadOnly(square(), true);
    EXPECT_EQ(nullptr, roadOnly.getLongestEdge(false, length2));
    EXPECT_EQ(0, length2);

    LotRing point(std::vector<Vector3>(3, Vector3(2, 0, 2)), true);
    length2 = -1;
    EXPECT_EQ(nullptr, point.getLongestEdge(true, length2));
    EXPECT_EQ(0, length2);

    LotRing empty(std::vector<Vector3>(), true);
    EXPECT_EQ(nullptr, empty.getLongestEdge(true, length2));

    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    LotRing broken({Vector3(0, 0, 0), Vector3(nan, 0, 0), Vector3(0, 0, 3)}, true);
    EXPECT_EQ(broken.getHead()->next->next, broken.getLongestEdge(true, length2));
    EXPECT_EQ(9, length2);
}

TEST(LotRing, CutThroughTwoEdgesGivesTwoPiecesWithTheirFlags)
{
    // Heights rise along x on the bottom edge and fall along it on the top.
    std::vector<Vector3> points = square();
    points[1].y = 10;
    points[2].y = 10;
    LotRing* ring = makeRing(points, squareFlags);
    const Pieces pieces(ring->split(Vector3(4, 0, 0), Vector3(4, 0, 10)));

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
        expectLinked(pieces[i]);
    }
}

TEST(LotRing, CutThroughCornersUsesThem)
{
    LotRing* ring = makeRing(square(), squareFlags);
    const Pieces pieces(ring->split(Vector3(0, 0, 0), Vector3(10, 0, 10)));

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
    LotRing* ring = makeRing(square(), squareFlags);
    const Pieces pieces(ring->split(Vector3(0, 0, 0), Vector3(-10, 0, -10)));

    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ((std::vector<Vector3>{Vector3(10, 0, 10), Vector3(0, 0, 0), Vector3(10, 0, 0)}),
              pieces[0].getPoints());
    EXPECT_EQ((std::vector<Vector3>{Vector3(0, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)}),
              pieces[1].getPoints());
    for (size_t i = 0; i < 2; ++i)
        expectLinked(pieces[i]);
}

TEST(LotRing, ConcaveRingCutThroughBothArmsGivesThreePieces)
{
    // A U open towards +z, cut across both arms.
    const std::vector<Vector3> u = {Vector3(0, 0, 0), Vector3(30, 0, 0), Vector3(30, 0, 20),
        Vector3(20, 0, 20), Vector3(20, 0, 5), Vector3(10, 0, 5), Vector3(10, 0, 20),
        Vector3(0, 0, 20)};
    for (bool reversed : {false, true})
    {
        LotRing* ring = new LotRing(u, true);
        const Vector3 a(-5, 0, 15);
        const Vector3 b(35, 0, 15);
        const Pieces pieces(reversed ? ring->split(b, a) : ring->split(a, b));

        ASSERT_EQ(3u, pieces.size()) << reversed;
        std::vector<Real> areas;
        for (size_t i = 0; i < 3; ++i)
            areas.push_back(polygonArea(pieces[i].getPoints()));
        std::sort(areas.begin(), areas.end());
        EXPECT_EQ((std::vector<Real>{50, 50, 350}), areas);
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
        std::unique_ptr<LotRing> ring(makeRing(square(), squareFlags));
        const std::vector<LotRing*> pieces = ring->split(line.a, line.b);
        ASSERT_EQ(1u, pieces.size()) << line.name;
        EXPECT_EQ(ring.get(), pieces[0]) << line.name;
        EXPECT_EQ(square(), ring->getPoints()) << line.name;
        EXPECT_EQ(squareFlags, ring->getRoadFacing()) << line.name;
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
        LotRing* ring = new LotRing(w, true);
        const Vector3 a(-5, 0, 10);
        const Vector3 b(25, 0, 10);
        const Pieces pieces(reversed ? ring->split(b, a) : ring->split(a, b));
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
    std::unique_ptr<LotRing> ring(new LotRing(points, true));
    const std::vector<LotRing*> pieces = ring->split(a, b);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(ring.get(), pieces[0]);
    EXPECT_EQ(points, ring->getPoints());
    EXPECT_EQ(std::vector<bool>(4, true), ring->getRoadFacing());
}

TEST(LotRing, CutsKeepAreaAndFrontageOfRandomOutlines)
{
    RandomPolygons random(11);
    int cut = 0;
    for (int trial = 0; trial < 300; ++trial)
    {
        const std::vector<Vector3> points =
            random.star(3 + trial % 9, Ogre::Vector2(0, 0), trial % 2 ? 5.0f : 20.0f, 20.0f);
        LotRing* ring = new LotRing(points, false);
        LotRing::Node* node = ring->getHead();
        for (unsigned i = 0; i < ring->getCount(); ++i, node = node->next)
            node->roadFacing = random.uniform(0, 1) < 0.5f;
        const Real area = polygonArea(points);
        const Real frontage = roadFrontage(*ring);

        // Every third line runs through a corner.
        Vector3 a(random.uniform(-10, 10), 0, random.uniform(-10, 10));
        if (trial % 3 == 0)
            a = points[trial % points.size()];
        const Real angle = random.uniform(0, Ogre::Math::TWO_PI);
        const Vector3 b = a + Vector3(std::cos(angle), 0, std::sin(angle));
        const Pieces pieces(ring->split(a, b));

        ASSERT_GE(pieces.size(), 1u);
        cut += pieces.size() > 1;
        Real pieceArea = 0;
        Real pieceFrontage = 0;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            expectLinked(pieces[i]);
            ASSERT_GE(pieces[i].getCount(), 3u);
            pieceArea += polygonArea(pieces[i].getPoints());
            pieceFrontage += roadFrontage(pieces[i]);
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
            LotRing* ring = new LotRing(polygon.points, true);
            const unsigned count = ring->getCount();
            const Pieces pieces(ring->split(line.first, line.second));
            unsigned nodes = 0;
            for (size_t i = 0; i < pieces.size(); ++i)
            {
                expectLinked(pieces[i]);
                nodes += pieces[i].getCount();
            }
            EXPECT_GE(nodes, count) << polygon.name;
        }
    }
}
