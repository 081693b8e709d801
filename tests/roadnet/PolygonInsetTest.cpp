/*
 * Tests the inset by the shrinking vertex list, from the single-corner target up to whole
 * polygons. insetVertexTarget is checked against signed distances from each edge's line.
 * insetPolygon is run on fixed squares and triangles, on random stars whose corners are measured
 * against the edges, and on degenerate inputs. The SLAV ring is driven directly through append,
 * remove, shrink, findCollision and collapse. Last come turnedInsideOut, outlineArea far from the
 * origin, and how a meter counts rounds and stops a shrink.
 */
#include "roadnet/geometry/PolygonInset.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/InsideOut.h"
#include "roadnet/geometry/SLAV.h"

#include "DegeneratePolygons.h"
#include "LimitedMeter.h"
#include "RandomPolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
// A 10 by 10 square with its corner at the origin, counter-clockwise (x right, z up), every point
// at the given height.
std::vector<Vector3> square(Real height = 0)
{
    return {Vector3(0, height, 0), Vector3(10, height, 0), Vector3(10, height, 10), Vector3(0, height, 10)};
}

// Corners run (low, low), (high, low), (high, high), (low, high), so groundSquare(1, 9, 4) is
// square(4) inset by 1.
std::vector<Vector3> groundSquare(Real low, Real high, Real height)
{
    return {Vector3(low, height, low), Vector3(high, height, low), Vector3(high, height, high), Vector3(low, height, high)};
}

// Compares point by point in order, each within 1e-4, so an inset that starts at a different
// vertex fails even if its shape matches.
void expectSamePoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k)
        EXPECT_TRUE(actual[k].positionEquals(expected[k], 1e-4f)) << k << ": " << actual[k] << " not " << expected[k];
}

/// Signed distance of p from the line through a and b, positive on its left
/// (x right, z up).
Real sideDistance(const Vector2& p, const Vector3& a, const Vector3& b)
{
    // Normalising dir makes perpDot a length, independent of the edge's length. For the edge (0,
    // 0) to (10, 0) the point (1, 1) gives +1 and (1, -1) gives -1.
    const Vector2 dir = (toGround(b) - toGround(a)).normalisedCopy();
    return perpDot(dir, p - toGround(a));
}

Real distanceFromSegment(const Vector2& p, const Vector3& a3, const Vector3& b3)
{
    const Vector2 a = toGround(a3), ab = toGround(b3) - a;
    // t is the projection onto ab, clamped to [0, 1] so points beyond an end measure to that
    // endpoint. For a = (0, 0), b = (10, 0) and p = (12, 3), t = 1.2 clamps to 1, giving sqrt(13),
    // about 3.61.
    const Real t = std::min(Real(1), std::max(Real(0), (p - a).dotProduct(ab) / ab.squaredLength()));
    return p.distance(a + t * ab);
}

// Drops the heights so pointInPolygon can work in the ground plane.
std::vector<Vector2> outline(const std::vector<Vector3>& polygon)
{
    std::vector<Vector2> points;
    for (const Vector3& p : polygon)
        points.push_back(toGround(p));
    return points;
}

// A ground point at height 0.
Vector3 at(Real x, Real z) { return Vector3(x, 0, z); }

/// Draws a random corner prev-cur-next; false when it is nearly straight or
/// turns back, where an inset target lies far away or nowhere.
bool drawTurningCorner(RandomPolygons& random, Vector3& prev, Vector3& cur, Vector3& next)
{
    prev = at(random.uniform(-10, 10), random.uniform(-10, 10));
    cur = at(random.uniform(-10, 10), random.uniform(-10, 10));
    next = at(random.uniform(-10, 10), random.uniform(-10, 10));
    // For unit vectors the absolute perpDot is the sine of the angle between the two edges, so 0.1
    // rejects corners within about 5.7 degrees of straight or of doubling back.
    const Real turn = std::fabs(perpDot((toGround(prev) - toGround(cur)).normalisedCopy(),
                                        (toGround(next) - toGround(cur)).normalisedCopy()));
    return turn >= 0.1f;
}
} // namespace

TEST(PolygonInset, VertexTargetLiesOnTheBisectorAtTheDistanceFromBothEdges)
{
    // Walking (0, 10) to (0, 0) to (10, 0), the interior lies on the left of each edge, so
    // distance 1 from both edges lands at (1, 1).
    const Vector2 corner = insetVertexTarget(at(0, 10), at(0, 0), at(10, 0), 1);
    EXPECT_FLOAT_EQ(corner.x, 1);
    EXPECT_FLOAT_EQ(corner.y, 1);

    RandomPolygons random(17);
    for (int round = 0; round < 100; ++round)
    {
        Vector3 prev, cur, next;
        if (!drawTurningCorner(random, prev, cur, next))
            continue;
        // The distance may be negative, so the check also covers targets on the right of both
        // edges.
        const Real d = random.uniform(-3, 3);
        const Vector2 target = insetVertexTarget(prev, cur, next, d);
        EXPECT_NEAR(sideDistance(target, prev, cur), d, 1e-3f) << round;
        EXPECT_NEAR(sideDistance(target, cur, next), d, 1e-3f) << round;
    }
}

TEST(PolygonInset, TwoDistanceTargetLiesAtEachEdgesOwnDistance)
{
    RandomPolygons random(23);
    for (int round = 0; round < 100; ++round)
    {
        Vector3 prev, cur, next;
        if (!drawTurningCorner(random, prev, cur, next))
            continue;
        // Each edge gets its own distance, drawn independently.
        const Real dPrev = random.uniform(-3, 3), dNext = random.uniform(-3, 3);
        const Vector2 target = insetVertexTarget(prev, cur, next, dPrev, dNext);
        EXPECT_NEAR(sideDistance(target, prev, cur), dPrev, 1e-3f) << round;
        EXPECT_NEAR(sideDistance(target, cur, next), dNext, 1e-3f) << round;
    }
}

TEST(PolygonInset, TwoDistanceTargetWithEqualDistancesIsTheOneDistanceTarget)
{
    const Vector3 prev = at(-3, 7), cur = at(1, 1), next = at(9, 2);
    // Exact equality: the two-distance form must give the very same floats as the one-distance
    // form when the distances agree.
    EXPECT_EQ(insetVertexTarget(prev, cur, next, 1.5f, 1.5f), insetVertexTarget(prev, cur, next, 1.5f));
}

TEST(PolygonInset, TwoDistanceTargetOfCollinearEdgesFallsBackToTheMeanDistance)
{
    // The offset lines are parallel and never meet. The test expects the mean (1 + 3) / 2 = 2,
    // straight to the left of cur at (0, 2).
    const Vector3 prev = at(-4, 0), cur = at(0, 0), next = at(6, 0);
    const Vector2 target = insetVertexTarget(prev, cur, next, 1, 3);
    EXPECT_TRUE(std::isfinite(target.x) && std::isfinite(target.y));
    EXPECT_EQ(target, insetVertexTarget(prev, cur, next, 2));
    EXPECT_FLOAT_EQ(target.x, 0);
    EXPECT_FLOAT_EQ(target.y, 2);
}

TEST(PolygonInset, SquareShrinksAndGrowsByTheDistanceKeepingItsHeight)
{
    std::vector<Vector3> polygon = square(4);
    // The polygon is rewritten in place; the height 4 survives the inset.
    ASSERT_TRUE(insetPolygon(1.0f, polygon));
    expectSamePoints(polygon, groundSquare(1, 9, 4));

    polygon = square(4);
    // A negative distance moves every edge to its right, which for this square is outwards.
    ASSERT_TRUE(insetPolygon(-1.0f, polygon));
    expectSamePoints(polygon, groundSquare(-1, 11, 4));

    // A clockwise square grows under a positive distance.
    std::vector<Vector3> clockwise = square(4);
    // Reversed, the left of each edge is the outside, so a positive distance grows the square and
    // keeps the reversed order.
    std::reverse(clockwise.begin(), clockwise.end());
    ASSERT_TRUE(insetPolygon(1.0f, clockwise));
    std::vector<Vector3> grown = groundSquare(-1, 11, 4);
    std::reverse(grown.begin(), grown.end());
    expectSamePoints(clockwise, grown);
}

TEST(PolygonInset, PerEdgeDistancesMoveEachEdgeByItsOwn)
{
    std::vector<Vector3> polygon = square(2);
    // Edge k runs from vertex k to k + 1: bottom 1, right 2, top 3, left 4. That puts x between 4
    // and 10 - 2 = 8, and z between 1 and 10 - 3 = 7.
    ASSERT_TRUE(insetPolygon(std::vector<Real>{1, 2, 3, 4}, polygon));
    expectSamePoints(polygon, {Vector3(4, 2, 1), Vector3(8, 2, 1), Vector3(8, 2, 7), Vector3(4, 2, 7)});
}

TEST(PolygonInset, PerEdgeDistancesMustMatchThePoints)
{
    // Three, five and zero distances against four points; each call must fail and leave the square
    // untouched.
    for (const std::vector<Real>& distances : {std::vector<Real>{1, 2, 3}, std::vector<Real>{1, 2, 3, 4, 5},
                                               std::vector<Real>{}})
    {
        std::vector<Vector3> polygon = square();
        EXPECT_FALSE(insetPolygon(distances, polygon)) << distances.size();
        EXPECT_EQ(polygon, square());
    }
}

TEST(PolygonInset, TooFewPointsLeaveThePolygonAsItWas)
{
    // Two points fail without change, unlike a collapse, which empties the polygon.
    const std::vector<Vector3> two = {at(0, 0), at(5, 5)};
    std::vector<Vector3> polygon = two;
    EXPECT_FALSE(insetPolygon(1.0f, polygon));
    EXPECT_EQ(polygon, two);
    EXPECT_FALSE(insetPolygon(std::vector<Real>{1, 1}, polygon));
    EXPECT_EQ(polygon, two);
}

TEST(PolygonInset, TriangleInsetBeyondItsInscribedCircleCollapses)
{
    // The inscribed radius of this right triangle is (10 + 10 - 14.14) / 2, about 2.93, so 5
    // collapses it and clears the points, while 2 leaves a triangle.
    std::vector<Vector3> polygon = {at(0, 0), at(10, 0), at(0, 10)};
    EXPECT_FALSE(insetPolygon(5.0f, polygon));
    EXPECT_TRUE(polygon.empty());

    polygon = {at(0, 0), at(10, 0), at(0, 10)};
    ASSERT_TRUE(insetPolygon(2.0f, polygon));
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_NEAR(polygon[0].x, 2, 1e-4f);
    EXPECT_NEAR(polygon[0].z, 2, 1e-4f);
    // The second vertex must sit 2 to the left of the hypotenuse from (10, 0) to (0, 10).
    EXPECT_NEAR(sideDistance(toGround(polygon[1]), at(10, 0), at(0, 10)), 2, 1e-4f);
}

TEST(PolygonInset, AShortEdgeVanishesAndTheInsetGoesOn)
{
    // A rectangle with one corner cut short: inset by 2 the short cut edge
    // vanishes and its two vertices merge into the rectangle's corner.
    std::vector<Vector3> polygon = {at(0, 0), at(20, 0), at(20, 9), at(19, 10), at(0, 10)};
    // The cut edge is about 1.41 long. With it gone, the five points come back as four, each 2 in
    // from the rectangle's sides.
    ASSERT_TRUE(insetPolygon(2.0f, polygon));
    expectSamePoints(polygon, {at(2, 2), at(18, 2), at(18, 8), at(2, 8)});
}

TEST(PolygonInset, ConvexInsetIsTheShiftedEdgesIntersection)
{
    RandomPolygons random(31);
    for (int round = 0; round < 60; ++round)
    {
        // Between 3 and 22 points, drawn anew each round.
        const std::vector<Vector3> polygon = random.star(3 + round % 20, Vector2(random.uniform(-20, 20), 0), 30, 30);
        const Real d = random.uniform(0.5f, 12);
        std::vector<Vector3> inset = polygon;
        SCOPED_TRACE(::testing::Message() << "round " << round << " distance " << d);
        // Collapsed insets are skipped; only survivors are measured.
        if (!insetPolygon(d, inset))
            continue; // collapsed
        ASSERT_GE(inset.size(), 3u);
        for (size_t k = 0; k < inset.size(); ++k)
        {
            const Vector2 p = toGround(inset[k]);
            Real nearest = Ogre::Math::POS_INFINITY;
            for (size_t e = 0; e < polygon.size(); ++e)
                nearest = std::min(nearest, sideDistance(p, polygon[e], polygon[(e + 1) % polygon.size()]));
            EXPECT_NEAR(nearest, d, 1e-3f * d + 1e-3f) << k;
            EXPECT_TRUE(pointInPolygon(p, outline(polygon))) << k;
        }
    }
}

TEST(PolygonInset, SmallInsetOfRandomSimplePolygonsStaysInside)
{
    RandomPolygons random(57);
    for (int round = 0; round < 60; ++round)
    {
        std::vector<Vector3> polygon = random.star(4 + round % 40, Vector2(0, 0), 5, 30);
        if (round % 2)
            std::reverse(polygon.begin(), polygon.end());
        // The sign turns the distance inwards for either winding, since a positive distance moves
        // edges to their left.
        const Real sign = polygonArea(polygon) > 0 ? 1.0f : -1.0f;
        const size_t n = polygon.size();

        // Small enough that no vertex's path reaches an edge it is not on.
        Real d = Ogre::Math::POS_INFINITY;
        for (size_t k = 0; k < n; ++k)
        {
            const Vector3& prev = polygon[(k + n - 1) % n];
            const Vector3& next = polygon[(k + 1) % n];
            const Real reach = toGround(polygon[k]).distance(insetVertexTarget(prev, polygon[k], next, 1));
            for (size_t e = 0; e < n; ++e)
            {
                // Skips the two edges that meet at vertex k, which it lies on.
                if (e != k && (e + 1) % n != k)
                    d = std::min(d, distanceFromSegment(toGround(polygon[k]), polygon[e], polygon[(e + 1) % n]) / (2 * reach));
            }
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << " distance " << d);

        std::vector<Vector3> inset = polygon;
        ASSERT_TRUE(insetPolygon(sign * d, inset));
        ASSERT_GE(inset.size(), 3u);
        for (size_t k = 0; k < inset.size(); ++k)
        {
            EXPECT_TRUE(pointInPolygon(toGround(inset[k]), outline(polygon))) << k;
            // The inset moves points only across the ground, so each vertex keeps its height.
            EXPECT_EQ(inset[k].y, polygon[k].y) << "the height stays";
        }
        // Absolute areas, since reversed rounds have negative signed area.
        EXPECT_LT(std::fabs(polygonArea(inset)), std::fabs(polygonArea(polygon)));
    }
}

TEST(PolygonInset, DegeneratePolygonsFailOrGiveFinitePoints)
{
    for (const DegeneratePolygon& polygon : degeneratePolygons())
    {
        // Zero and 1e30 join the plain distances so that no motion and overflow are both tried.
        for (Real d : {1.0f, -1.0f, 0.0f, 1e30f})
        {
            std::vector<Vector3> points = polygon.points;
            const bool ok = insetPolygon(d, points);
            std::vector<Vector3> perEdge = polygon.points;
            const bool okPerEdge = insetPolygon(std::vector<Real>(perEdge.size(), d), perEdge);
            // Polygons marked hopeless or with bad heights must fail either way. The others may
            // succeed or fail, but the loop below demands finite points in every case.
            if (polygon.hopeless || polygon.badHeight)
            {
                EXPECT_FALSE(ok) << polygon.name << " by " << d;
                EXPECT_FALSE(okPerEdge) << polygon.name << " by " << d;
            }
            for (const std::vector<Vector3>* result : {&points, &perEdge})
            {
                for (const Vector3& p : *result)
                    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                        << polygon.name << " by " << d;
            }
        }
    }
}

TEST(PolygonInset, SlavOwnsARingLinkedInAppendOrder)
{
    SLAV slav;
    EXPECT_EQ(slav.getHead(), nullptr);
    EXPECT_EQ(slav.getCount(), 0u);
    SLAV::Vertex* vertices[3] = {new SLAV::Vertex, new SLAV::Vertex, new SLAV::Vertex};
    for (SLAV::Vertex* v : vertices)
        slav.append(v);
    EXPECT_EQ(slav.getHead(), vertices[0]);
    EXPECT_EQ(slav.getCount(), 3u);
    for (int k = 0; k < 3; ++k)
    {
        // Each vertex's prev is the one appended before it, wrapping: (k + 2) % 3 is k - 1.
        EXPECT_EQ(vertices[k]->next, vertices[(k + 1) % 3]);
        EXPECT_EQ(vertices[k]->prev, vertices[(k + 2) % 3]);
    }

    // Removing the head passes the head to its next vertex and relinks its neighbours.
    slav.remove(vertices[0]);
    EXPECT_EQ(slav.getHead(), vertices[1]);
    EXPECT_EQ(slav.getCount(), 2u);
    EXPECT_EQ(vertices[1]->next, vertices[2]);
    EXPECT_EQ(vertices[2]->next, vertices[1]);
    EXPECT_EQ(vertices[1]->prev, vertices[2]);

    slav.remove(vertices[2]);
    EXPECT_EQ(slav.getHead(), vertices[1]);
    // The last vertex left links to itself both ways.
    EXPECT_EQ(vertices[1]->next, vertices[1]);
    EXPECT_EQ(vertices[1]->prev, vertices[1]);
    slav.remove(vertices[1]);
    EXPECT_EQ(slav.getHead(), nullptr);
    EXPECT_EQ(slav.getCount(), 0u);
}

TEST(PolygonInset, SlavShrinkAppendsToWhatOutHolds)
{
    // Built from one distance and the square's points, the ring holds one vertex per point.
    SLAV slav(1.0f, square());
    EXPECT_EQ(slav.getCount(), 4u);
    std::vector<Vector3> out = {Vector3(7, 7, 7)};
    // shrink appends to out without clearing it, so the mark stays first and the inset corner (1,
    // 0, 1) follows it.
    ASSERT_TRUE(slav.shrink(out));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], Vector3(7, 7, 7));
    EXPECT_TRUE(out[1].positionEquals(Vector3(1, 0, 1), 1e-5f));
}

TEST(PolygonInset, SlavShrinkOfFewerThanThreeVerticesFails)
{
    SLAV empty;
    std::vector<Vector3> out;
    EXPECT_FALSE(empty.shrink(out));

    // A distance count that does not match the points builds no vertices, and shrinking then fails
    // and adds nothing.
    SLAV mismatched(std::vector<Real>{1, 2}, square());
    EXPECT_EQ(mismatched.getCount(), 0u);
    EXPECT_FALSE(mismatched.shrink(out));
    EXPECT_TRUE(out.empty());
}

TEST(PolygonInset, SlavStepsFindTheFirstCollisionAndMergeThere)
{
    // The short edge from (20, 9) to (19, 10) vanishes first.
    SLAV slav(2.0f, {at(0, 0), at(20, 0), at(20, 9), at(19, 10), at(0, 10)});
    // share lies strictly between 0 and 1, and the collapse leaves 2 * (1 - share) of the inset
    // still to go, so it is the part of the distance travelled when the edge vanishes.
    const SLAV::Collision collision = slav.findCollision();
    ASSERT_NE(collision.vertex, nullptr);
    // The third vertex, (20, 9), whose edge to (19, 10) is the short one.
    EXPECT_EQ(collision.vertex, slav.getHead()->next->next);
    EXPECT_GT(collision.share, 0);
    EXPECT_LT(collision.share, 1);

    SLAV::Vertex* merged = collision.vertex->next;
    // The collapse moves the vertex after the collision to the collision point and drops the count
    // from 5 to 4, with neither neighbour marked done.
    ASSERT_TRUE(slav.collapse(collision));
    EXPECT_EQ(slav.getCount(), 4u);
    EXPECT_EQ(merged->position.x, collision.point.x);
    EXPECT_EQ(merged->position.z, collision.point.y);
    EXPECT_FALSE(merged->done);
    EXPECT_FALSE(merged->prev->done);
    EXPECT_NEAR(merged->distance, 2 * (1 - collision.share), 1e-5f);
    // The rectangle left meets no further collision, and collapsing a default Collision, which has
    // no vertex, is refused.
    EXPECT_EQ(slav.findCollision().vertex, nullptr);
    EXPECT_FALSE(slav.collapse(SLAV::Collision()));
}

TEST(PolygonInset, AnInsetTurnedInsideOutRunsClockwiseOrOutgrowsItsOutlineWhenMovedInwards)
{
    // Area 100 (10 x 10) before the inset.
    struct Case
    {
        const char* name;
        std::vector<Vector3> inset;
        bool inwards;
        bool insideOut;
    };
    // a to d form a 20 by 20 square, four times the area of 100 passed below.
    const Vector3 a(0, 0, 0), b(20, 0, 0), c(20, 0, 20), d(0, 0, 20);
    const Case cases[] = {
        {"smaller, counter-clockwise", {Vector3(1, 0, 1), Vector3(9, 0, 1), Vector3(9, 0, 9)}, true, false},
        {"the outline itself", {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)}, true,
         false},
        {"clockwise", {Vector3(1, 0, 1), Vector3(9, 0, 9), Vector3(9, 0, 1)}, true, true},
        {"clockwise, moved outwards", {d, c, b, a}, false, true},
        {"larger, moved inwards", {a, b, c, d}, true, true},
        {"larger, moved outwards", {a, b, c, d}, false, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.insideOut, turnedInsideOut(test.inset, 100, test.inwards)) << test.name;
}

TEST(PolygonInset, OutlineAreaKeepsTheSignOfSmallOutlinesFarOut)
{
    // In single precision from the origin the products of these coordinates
    // round by about as much as the triangle's area (0.5).
    const Vector3 far(5341.11523f, 0, 2879.10742f);
    const std::vector<Vector3> triangle{far, far + Vector3(1, 0, 0), far + Vector3(0, 0, 1)};
    // The exact 0.5 and -0.5 show the area is summed precisely enough to keep the sign this far
    // out; an empty outline gives 0.
    EXPECT_DOUBLE_EQ(0.5, outlineArea(triangle));
    EXPECT_DOUBLE_EQ(-0.5, outlineArea({triangle[2], triangle[1], triangle[0]}));
    EXPECT_EQ(0, outlineArea({}));
}

TEST(PolygonInset, AMeteredShrinkTakesEveryVertexOfEachRoundAndStopsWhenRefused)
{
    // A square inset by 1 meets no collision: one round over its 4 vertices.
    std::vector<Vector3> plain = square();
    LimitedMeter ample(1000);
    ASSERT_TRUE(insetPolygon(1.0f, plain, &ample));
    // The meter takes one unit per vertex per round: four for this single round.
    EXPECT_EQ(4u, ample.taken);
    expectSamePoints(plain, groundSquare(1, 9, 0));

    // Grown far outwards, every reflex corner of a star collides: a round for
    // each, over the vertices left.
    RandomPolygons random(7);
    const std::vector<Vector3> star = random.star(200, Vector2(0, 0), 50, 100);
    std::vector<Vector3> unmetered = star;
    // A distance of -1000 grows the star far enough to collide at every reflex corner.
    ASSERT_TRUE(insetPolygon(-1000.0f, unmetered));
    std::vector<Vector3> metered = star;
    LimitedMeter enough(100000000);
    ASSERT_TRUE(insetPolygon(-1000.0f, metered, &enough));
    // Running under a meter must not change a single point.
    EXPECT_EQ(unmetered, metered) << "the meter changes no result";
    EXPECT_GT(enough.taken, 20 * star.size());

    std::vector<Vector3> cut = star;
    // With half the work the full shrink took, the meter refuses once. The inset then fails, its
    // points are cleared, and less work is taken than the full run.
    LimitedMeter short_(enough.taken / 2);
    EXPECT_FALSE(insetPolygon(-1000.0f, cut, &short_));
    EXPECT_TRUE(cut.empty());
    EXPECT_EQ(1u, short_.refusals);
    EXPECT_LT(short_.taken, enough.taken);
}
