// The inset by clipping, and the repair that puts it where the shrinking
// vertex list's inset is not sound.
#include "roadnet/geometry/MitredInset.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/InsetRepair.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/NearestOnSegment.h"
#include "roadnet/geometry/PolygonInset.h"
#include "roadnet/geometry/SoundInset.h"

#include "LimitedMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
std::vector<Vector3> groundRing(std::initializer_list<Vector2> points, Real y = 0)
{
    std::vector<Vector3> result;
    for (const Vector2& p : points)
        result.emplace_back(p.x, y, p.y);
    return result;
}

std::vector<Vector3> offsetSquare(Real x0, Real z0, Real side)
{
    return groundRing({{x0, z0}, {x0 + side, z0}, {x0 + side, z0 + side}, {x0, z0 + side}});
}

std::vector<Vector2> ground(const std::vector<Vector3>& polygon)
{
    std::vector<Vector2> points;
    for (const Vector3& p : polygon)
        points.push_back(toGround(p));
    return points;
}

/// Whether polygon has a corner within tolerance of (x, z).
bool hasCorner(const std::vector<Vector3>& polygon, Real x, Real z, Real tolerance = 1e-3f)
{
    return std::any_of(polygon.begin(), polygon.end(),
                       [&](const Vector3& p) { return std::fabs(p.x - x) <= tolerance && std::fabs(p.z - z) <= tolerance; });
}

/// Expects the inset to have exactly the given corners, in some order.
void expectCorners(const std::vector<Vector3>& inset, std::initializer_list<Vector2> corners)
{
    ASSERT_EQ(corners.size(), inset.size());
    for (const Vector2& corner : corners)
        EXPECT_TRUE(hasCorner(inset, corner.x, corner.y)) << corner;
}

/// The inset of ring by one distance for every edge.
bool insetBy(Real distance, const std::vector<Vector3>& ring, std::vector<Vector3>& inset)
{
    return mitredInset(std::vector<Real>(ring.size(), distance), ring, inset);
}

/// An Industrial lot of a preset city whose inset by the shrinking vertex
/// list reached 6 m out of it, and its distances: 2.4 from the road, 1.8
/// elsewhere.
const std::vector<Vector3> strayingLot = groundRing({{1659.93481f, 1617.73962f},
                                                     {1657.40271f, 1594.19763f},
                                                     {1661.05066f, 1593.8053f},
                                                     {1661.22253f, 1600.89392f},
                                                     {1671.93652f, 1600.63403f},
                                                     {1673.88708f, 1616.23901f}});
const std::vector<Real> strayingLotDistances = {1.8f, 1.8f, 2.4f, 2.4f, 1.8f, 1.8f};
} // namespace

TEST(MitredInset, ASquareShrinksByItsDistances)
{
    std::vector<Vector3> inset;
    ASSERT_TRUE(insetBy(1, offsetSquare(0, 0, 10), inset));
    expectCorners(inset, {{1, 1}, {9, 1}, {9, 9}, {1, 9}});
    EXPECT_GT(outlineArea(inset), 0);

    // One distance per edge: bottom, right, top, left.
    ASSERT_TRUE(mitredInset({1, 2, 3, 4}, offsetSquare(0, 0, 10), inset));
    expectCorners(inset, {{4, 1}, {8, 1}, {8, 7}, {4, 7}});
}

TEST(MitredInset, AFarSquareShrinksAsNearOne)
{
    // Single precision a few kilometres out rounds to half a millimetre.
    std::vector<Vector3> inset;
    ASSERT_TRUE(insetBy(1, offsetSquare(7890, 7890, 10), inset));
    expectCorners(inset, {{7891, 7891}, {7899, 7891}, {7899, 7899}, {7891, 7899}});
}

TEST(MitredInset, NothingLeftGivesNoInset)
{
    std::vector<Vector3> inset{Vector3::ZERO};
    // The inscribed circle's radius is about 2.93.
    EXPECT_FALSE(insetBy(5, groundRing({{0, 0}, {10, 0}, {0, 10}}), inset));
    EXPECT_TRUE(inset.empty());
    EXPECT_FALSE(insetBy(1e6f, offsetSquare(0, 0, 10), inset)) << "a distance past the ring's box";
    EXPECT_TRUE(inset.empty());
}

TEST(MitredInset, ALotNarrowerThanTwiceItsDistanceLeavesNothing)
{
    // An Industrial lot 3.3 m across, its last edge on the road: where the
    // 1.8 m and 2.4 m edges meet, the clipping once left a triangle of
    // 0.02 m2 that became a building.
    const std::vector<Vector3> lot = groundRing(
        {{2287.61084f, 1664.06396f}, {2284.3186f, 1664.04016f}, {2284.42407f, 1649.47168f}, {2287.8374f, 1654.47485f}});
    std::vector<Vector3> inset;
    EXPECT_FALSE(mitredInset({1.8f, 1.8f, 1.8f, 2.4f}, lot, inset));
    EXPECT_TRUE(inset.empty());

    // Just wider than twice its distance, a strip is left.
    ASSERT_TRUE(insetBy(1.8f, groundRing({{0, 0}, {3.7f, 0}, {3.7f, 20}, {0, 20}}), inset));
    expectCorners(inset, {{1.8f, 1.8f}, {1.9f, 1.8f}, {1.9f, 18.2f}, {1.8f, 18.2f}});
}

TEST(MitredInset, ACornerOfVeryUnequalDistancesKeepsBothOfThem)
{
    // An Industrial lot whose corner between an edge of 2.4 m and one of
    // 1.8 m twisted: what it took away beside the band of 2.4 m cancelled
    // that band, and a corner of the inset came to lie 1.9 m from that edge.
    const std::vector<Vector3> lot =
        groundRing({{2865.2041f, 4722.16113f}, {2860.41797f, 4742.70215f}, {2849.40015f, 4740.13477f},
                    {2849.78882f, 4739.61328f}, {2854.47681f, 4740.8291f}, {2858.08032f, 4728.48633f},
                    {2863.15015f, 4721.68262f}});
    const std::vector<Real> distances{1.8f, 1.8f, 1.8f, 2.4f, 2.4f, 1.8f, 1.8f};
    std::vector<Vector3> inset;
    ASSERT_TRUE(mitredInset(distances, lot, inset));
    for (const Vector3& corner : inset)
        for (size_t k = 0; k < lot.size(); ++k)
            EXPECT_GE(nearestOnSegment(toGround(corner), toGround(lot[k]), toGround(lot[(k + 1) % lot.size()])).distance,
                      distances[k] - 1e-3)
                << "corner " << toGround(corner) << ", edge " << k;
}

TEST(MitredInset, RingsItCannotInsetGiveNoInset)
{
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const std::vector<Vector3> square = offsetSquare(0, 0, 10);
    std::vector<Vector3> inset;
    EXPECT_FALSE(insetBy(1, groundRing({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), inset)) << "clockwise";
    EXPECT_FALSE(mitredInset({1, 1, -1, 1}, square, inset)) << "an edge moved outwards";
    EXPECT_FALSE(mitredInset({1, 1, 1}, square, inset)) << "a distance short";
    EXPECT_FALSE(mitredInset({1, 1, nan, 1}, square, inset));
    EXPECT_FALSE(insetBy(1, groundRing({{0, 0}, {10, 0}, {10, nan}, {0, 10}}), inset));
    EXPECT_FALSE(insetBy(1, groundRing({{0, 0}, {10, 0}}), inset));
    EXPECT_FALSE(insetBy(1, offsetSquare(0, 0, 1e12f), inset)) << "a box too large for the integers";
    EXPECT_TRUE(inset.empty());
}

TEST(MitredInset, AReflexCornerIsMitred)
{
    // An L of arms 10 wide: its inner corner (10, 10) goes to (9, 9).
    const std::vector<Vector3> l = groundRing({{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}});
    std::vector<Vector3> inset;
    ASSERT_TRUE(insetBy(1, l, inset));
    EXPECT_EQ(6u, inset.size());
    EXPECT_TRUE(hasCorner(inset, 9, 9));
    EXPECT_NEAR(28 * 8 + 8 * 20, outlineArea(inset), 1e-2);
    EXPECT_TRUE(isSoundInset(inset, l));
}

TEST(MitredInset, TheTipOfADeadEndIsSquaredOffItsDistanceBeyond)
{
    // A square face with a dead-end road walked around: in to its tip and
    // back, every road 3 wide.
    const std::vector<Vector3> face =
        groundRing({{0, 0}, {50, 40}, {0, 0}, {100, 0}, {100, 100}, {0, 100}});
    std::vector<Vector3> inset;
    ASSERT_TRUE(insetBy(3, face, inset));
    const std::vector<Vector2> outline = ground(inset);
    const Vector2 tip(50, 40);
    const Vector2 along = tip.normalisedCopy();
    const Vector2 side(-along.y, along.x);
    EXPECT_TRUE(pointInPolygon(tip + 3.1f * along, outline));
    EXPECT_FALSE(pointInPolygon(tip + 2.9f * along, outline));
    EXPECT_FALSE(pointInPolygon(tip - 10.0f * along + 2.9f * side, outline));
    EXPECT_TRUE(pointInPolygon(tip - 10.0f * along + 3.1f * side, outline));
    EXPECT_FALSE(pointInPolygon(tip + 2.9f * side, outline)) << "the tip's corners are square";
    EXPECT_TRUE(isSoundInset(inset, face));
}

TEST(MitredInset, FallingApartLeavesTheLargestPiece)
{
    // A dumbbell: two squares joined by a neck 2 wide, which an inset of 1.5
    // cuts; the larger square is left.
    const std::vector<Vector3> dumbbell = groundRing(
        {{0, 0}, {10, 0}, {10, 4}, {20, 4}, {20, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 6}, {10, 6}, {10, 10}, {0, 10}});
    std::vector<Vector3> inset;
    ASSERT_TRUE(insetBy(1.5f, dumbbell, inset));
    EXPECT_NEAR(17 * 17, outlineArea(inset), 1e-2);
    EXPECT_TRUE(hasCorner(inset, 38.5f, 18.5f));
}

TEST(MitredInset, HeightsComeFromTheNearestEdge)
{
    // The square rises along x from 0 to 1. Each corner lies 1 from two
    // edges and takes the height of the first of them where it is nearest
    // to it: the bottom edge's at (1, 1) and (9, 1), the right edge's at
    // (9, 9), the top edge's at (1, 9).
    std::vector<Vector3> square = offsetSquare(0, 0, 10);
    for (Vector3& p : square)
        p.y = p.x / 10;
    std::vector<Vector3> inset;
    ASSERT_TRUE(insetBy(1, square, inset));
    ASSERT_EQ(4u, inset.size());
    for (const Vector3& corner : inset)
    {
        const Real expected = corner.x > 5 && corner.z > 5 ? 1.0f : corner.x / 10;
        EXPECT_NEAR(expected, corner.y, 1e-5f) << corner;
    }
}

TEST(InsetRepair, ASoundInsetStaysToTheLastBit)
{
    const std::vector<Vector3> l = groundRing({{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}});
    const std::vector<Real> distances(l.size(), 1.25f);
    std::vector<Vector3> inset = l;
    ASSERT_TRUE(insetPolygon(distances, inset));
    const std::vector<Vector3> shrunk = inset;
    EXPECT_EQ(INSET_KEPT, repairInset(distances, l, inset));
    EXPECT_EQ(shrunk, inset);
}

TEST(InsetRepair, AnInsetThatStraysIsReplacedByTheMitredOne)
{
    std::vector<Vector3> inset = strayingLot;
    ASSERT_TRUE(insetPolygon(strayingLotDistances, inset));
    ASSERT_FALSE(cornersLieWithin(inset, strayingLot)) << "the fault this test is about";
    EXPECT_EQ(INSET_REPLACED, repairInset(strayingLotDistances, strayingLot, inset));
    EXPECT_TRUE(isSoundInset(inset, strayingLot));
    EXPECT_NEAR(124.456, outlineArea(inset), 1e-2);
}

TEST(InsetRepair, AFailedInsetIsReplacedWhereTheMitredOneLeavesRoom)
{
    // An empty inset stands for one that collapsed.
    std::vector<Vector3> inset;
    EXPECT_EQ(INSET_REPLACED, repairInset(std::vector<Real>(4, 1), offsetSquare(0, 0, 10), inset));
    EXPECT_NEAR(64, outlineArea(inset), 1e-3);
    inset.clear();
    EXPECT_EQ(INSET_EMPTY, repairInset(std::vector<Real>(4, 6), offsetSquare(0, 0, 10), inset));
    EXPECT_TRUE(inset.empty());
}

TEST(InsetRepair, AnInsetOutwardsIsNotJudged)
{
    const std::vector<Vector3> square = offsetSquare(0, 0, 10);
    const std::vector<Vector3> grown = offsetSquare(-1, -1, 12);
    std::vector<Vector3> inset = grown;
    EXPECT_EQ(INSET_KEPT, repairInset({1, 1, -1, 1}, square, inset));
    EXPECT_EQ(grown, inset);
}

TEST(InsetRepair, TheReplacementTakesItsWorkFromTheMeter)
{
    std::vector<Vector3> inset;
    LimitedMeter spent(0);
    EXPECT_EQ(INSET_EMPTY, repairInset(std::vector<Real>(4, 1), offsetSquare(0, 0, 10), inset, &spent));
    EXPECT_TRUE(inset.empty());
    EXPECT_EQ(1u, spent.refusals);

    LimitedMeter meter(100);
    EXPECT_EQ(INSET_REPLACED, repairInset(std::vector<Real>(4, 1), offsetSquare(0, 0, 10), inset, &meter));
    EXPECT_EQ(4u, meter.taken);
}
