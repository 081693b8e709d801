/*
 * Tests triangulatePolygon on fixed, random and degenerate polygons: it appends indices, gives
 * clockwise triangles that tile the polygon, leaves its output unchanged on failure, and takes
 * work from a meter when one is given. triangulateByEarRing must give the same results on small
 * polygons. removePolygonLoops and repairPolygon must cut self-crossing loops and never grow a
 * polygon. The helpers turn index lists back into point triangles and test points in the ground
 * plane, with x to the right and z up.
 */
#include "roadnet/geometry/Triangulation.h"

#include "roadnet/geometry/Geometry.h"

#include "DegeneratePolygons.h"
#include "LimitedMeter.h"
#include "RandomPolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
using Triangle = std::array<Vector3, 3>;

std::vector<Triangle> trianglesOf(const std::vector<Vector3>& polygon, const std::vector<int>& indices)
{
    std::vector<Triangle> triangles;
    // Indices are read in threes; a trailing partial group is dropped by the k + 2 test.
    for (size_t k = 0; k + 2 < indices.size(); k += 3)
        triangles.push_back({polygon[indices[k]], polygon[indices[k + 1]], polygon[indices[k + 2]]});
    return triangles;
}

Real triangleArea(const Triangle& t)
{
    // The sign matters: clockwise triangles give a negative area, which the tiling test requires.
    return polygonArea(std::vector<Vector3>(t.begin(), t.end()));
}

/// Inside the clockwise (x right, z up) triangle or on its border.
bool inClockwiseTriangle(const Vector2& p, const Triangle& t)
{
    // For a clockwise triangle, an inside point lies right of each edge, so perpDot ≤ 0 for all
    // three; zero, the border, counts as inside.
    for (int k = 0; k < 3; ++k)
    {
        const Vector2 a = toGround(t[k]), b = toGround(t[(k + 1) % 3]);
        if (perpDot(b - a, p - a) > 0)
            return false;
    }
    return true;
}

std::vector<Vector3> square()
{
    // Counter-clockwise, side 10, area 100.
    return {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)};
}

/// p0 to p4 with the edges p0-p1 and p2-p3 crossing at (5, 1, 5).
std::vector<Vector3> loopedPentagon()
{
    // Halfway along p0-p1 the height is 1, which gives the crossing its y of 1.
    return {Vector3(0, 0, 0), Vector3(10, 2, 10), Vector3(10, 0, 0), Vector3(0, 0, 10), Vector3(-5, 0, 5)};
}
} // namespace

TEST(Triangulation, ClipsTheCornersOfASquareFromTheLastPointOn)
{
    std::vector<int> indices;
    ASSERT_TRUE(triangulatePolygon(square(), indices));
    // Two clockwise triangles from counter-clockwise input: the first clip removes corner 0, the
    // second corner 2.
    EXPECT_EQ(indices, (std::vector<int>{1, 0, 3, 3, 2, 1}));
}

TEST(Triangulation, ClipsTheCornersOfAConcavePolygonInOrder)
{
    // An L: the reflex corner at index 3 blocks the first corner tested.
    const std::vector<Vector3> l = {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 4),
                                    Vector3(4, 0, 4), Vector3(4, 0, 10), Vector3(0, 0, 10)};
    std::vector<int> indices;
    ASSERT_TRUE(triangulatePolygon(l, indices));
    // Six corners give four triangles, twelve indices.
    EXPECT_EQ(indices, (std::vector<int>{2, 1, 0, 5, 4, 3, 3, 2, 0, 0, 5, 3}));
}

TEST(Triangulation, AClockwisePolygonGivesTheTrianglesOfItsReverse)
{
    RandomPolygons random(7);
    const std::vector<Vector3> ccw = random.star(9, Vector2(3, -2), 4, 12);
    const std::vector<Vector3> cw(ccw.rbegin(), ccw.rend());
    std::vector<int> ofCw, ofCcw;
    ASSERT_TRUE(triangulatePolygon(cw, ofCw));
    ASSERT_TRUE(triangulatePolygon(ccw, ofCcw));
    // Indices differ between the two inputs, so the triangles are compared as points.
    EXPECT_EQ(trianglesOf(cw, ofCw), trianglesOf(ccw, ofCcw));
}

TEST(Triangulation, SixteenBitIndicesMatchIntIndices)
{
    RandomPolygons random(11);
    const std::vector<Vector3> polygon = random.star(40, Vector2(0, 0), 5, 50);
    std::vector<int> wide;
    // The 77 already present must stay in front, showing that indices are appended.
    std::vector<Ogre::uint16> narrow = {77};
    ASSERT_TRUE(triangulatePolygon(polygon, wide));
    ASSERT_TRUE(triangulatePolygon(polygon, narrow));
    ASSERT_EQ(narrow.size(), wide.size() + 1);
    EXPECT_EQ(narrow[0], 77) << "indices are appended";
    for (size_t k = 0; k < wide.size(); ++k)
        EXPECT_EQ(int(narrow[k + 1]), wide[k]);
}

TEST(Triangulation, RefusesMorePointsThanSixteenBitIndicesCanNumber)
{
    RandomPolygons random(3);
    // 65537 points need index 65536, one past the 16-bit range; the output stays empty.
    const std::vector<Vector3> polygon = random.star(65537, Vector2(0, 0), 1000, 1000);
    std::vector<Ogre::uint16> indices;
    EXPECT_FALSE(triangulatePolygon(polygon, indices));
    EXPECT_TRUE(indices.empty());
}

TEST(Triangulation, CollinearPointsFailOnceTheBudgetRunsOut)
{
    std::vector<int> indices = {9};
    // Three collinear points have no ear, so the call fails and the 9 is left as it was.
    EXPECT_FALSE(triangulatePolygon({Vector3(0, 0, 0), Vector3(1, 0, 1), Vector3(2, 0, 2)}, indices));
    EXPECT_EQ(indices, std::vector<int>{9});
}

TEST(Triangulation, TrianglesOfRandomSimplePolygonsCoverThemExactly)
{
    RandomPolygons random(2024);
    for (int round = 0; round < 60; ++round)
    {
        // n runs from 3 to 32; in convex rounds the two size arguments are equal.
        const size_t n = 3 + round % 30;
        const bool convex = round % 4 == 0;
        std::vector<Vector3> polygon = random.star(n, Vector2(random.uniform(-50, 50), random.uniform(-50, 50)),
                                                   convex ? 20 : 3, 20);
        // Every third round reverses the polygon, so clockwise input is tested too.
        if (round % 3 == 1)
            std::reverse(polygon.begin(), polygon.end());
        SCOPED_TRACE(::testing::Message() << "round " << round);

        std::vector<int> indices;
        ASSERT_TRUE(triangulatePolygon(polygon, indices));
        // n corners always give n - 2 triangles.
        ASSERT_EQ(indices.size(), 3 * (n - 2));
        const std::vector<Triangle> triangles = trianglesOf(polygon, indices);

        Real sum = 0;
        for (const Triangle& t : triangles)
        {
            const Real area = triangleArea(t);
            EXPECT_LT(area, 0) << "every triangle runs clockwise and faces up";
            sum += area;
        }
        const Real area = std::fabs(polygonArea(polygon));
        // Triangle areas are negative, so their negated sum must match the polygon's area within a
        // relative 1e-4.
        EXPECT_NEAR(-sum, area, area * 1e-4f);

        // Every point of the polygon lies in exactly one triangle, every
        // point outside in none.
        std::vector<Vector2> outline;
        for (const Vector3& q : polygon)
            outline.push_back(toGround(q));
        for (int sample = 0; sample < 200; ++sample)
        {
            // Centres within ±50 and sizes up to 20 keep polygons within ±70, so samples fall both
            // inside and outside.
            const Vector2 p(random.uniform(-75, 75), random.uniform(-75, 75));
            int covering = 0;
            for (const Triangle& t : triangles)
                covering += inClockwiseTriangle(p, t);
            EXPECT_EQ(covering, pointInPolygon(p, outline) ? 1 : 0) << p;
        }
    }
}

TEST(Triangulation, SmallPolygonsGetTheTrianglesOfTheGeneralPath)
{
    // Random points, not only simple polygons: tangled, clockwise and
    // collinear rings, and rounding on the border, fail or succeed alike.
    RandomPolygons random(77);
    std::vector<std::vector<Vector3>> polygons;
    for (int round = 0; round < 400; ++round)
    {
        const size_t n = 3 + round % 7;
        std::vector<Vector3> polygon;
        // Even rounds are stars; odd rounds are points on a 4 × 4 integer grid, where coincident
        // and collinear points are common.
        if (round % 2 == 0)
            polygon = random.star(n, Vector2(random.uniform(-50, 50), random.uniform(-50, 50)), 1, 20);
        else
            for (size_t k = 0; k < n; ++k)
                polygon.emplace_back(std::floor(random.uniform(0, 4)), 0, std::floor(random.uniform(0, 4)));
        if (round % 3 == 1)
            std::reverse(polygon.begin(), polygon.end());
        polygons.push_back(polygon);
    }
    for (const DegeneratePolygon& polygon : degeneratePolygons())
        polygons.push_back(polygon.points);

    for (const std::vector<Vector3>& polygon : polygons)
    {
        // Both outputs start with 7, so appending and leaving the output alone on failure must
        // match too.
        std::vector<int> general = {7};
        std::vector<int> small = {7};
        const bool generalOk = triangulateByEarRing(polygon, general);
        EXPECT_EQ(triangulatePolygon(polygon, small), generalOk) << ::testing::PrintToString(polygon);
        EXPECT_EQ(small, general) << ::testing::PrintToString(polygon);
    }
}

TEST(Triangulation, DegeneratePolygonsEndWithSoundIndices)
{
    for (const DegeneratePolygon& polygon : degeneratePolygons())
    {
        std::vector<int> indices;
        const bool ok = triangulatePolygon(polygon.points, indices);
        // Hopeless polygons must fail; every polygon, failed or not, must leave whole triangles
        // with in-range indices.
        if (polygon.hopeless)
        {
            EXPECT_FALSE(ok) << polygon.name;
        }
        EXPECT_EQ(indices.size() % 3, 0u) << polygon.name;
        for (int index : indices)
            EXPECT_TRUE(index >= 0 && size_t(index) < polygon.points.size()) << polygon.name;
    }
}

TEST(Triangulation, RemovePolygonLoopsCutsTheLoopBetweenCrossingEdges)
{
    std::vector<Vector3> polygon = loopedPentagon();
    const std::vector<Vector3> original = polygon;
    // With lag 1, p1 and p2 are replaced by the crossing point, leaving p0, the crossing, p3 and
    // p4.
    removePolygonLoops(polygon, 1);
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_EQ(polygon[0], original[0]);
    EXPECT_TRUE(polygon[1].positionEquals(Vector3(5, 1, 5), 1e-5f)) << polygon[1];
    EXPECT_EQ(polygon[2], original[3]);
    EXPECT_EQ(polygon[3], original[4]);
}

TEST(Triangulation, RemovePolygonLoopsDropsALoopThatWrapsAroundTheStart)
{
    // The same pentagon started at p2: the crossing is found at the last
    // edge and the loop runs over the first point.
    const std::vector<Vector3> p = loopedPentagon();
    // Rotated so the crossing is met at the last edge; the crossing point then ends the list.
    std::vector<Vector3> polygon = {p[2], p[3], p[4], p[0], p[1]};
    removePolygonLoops(polygon, 1);
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_EQ(polygon[0], p[3]);
    EXPECT_EQ(polygon[1], p[4]);
    EXPECT_EQ(polygon[2], p[0]);
    EXPECT_TRUE(polygon[3].positionEquals(Vector3(5, 1, 5), 1e-5f)) << polygon[3];
}

TEST(Triangulation, RemovePolygonLoopsEmptiesAPolygonWhoseLoopsSwallowTheNewList)
{
    // With lag 5 two crossings leave two points in the new list, and the
    // second, found past the end, claims its first four entries for its loop.
    std::vector<Vector3> polygon = {Vector3(7, 0, 9), Vector3(3, 0, 5), Vector3(7, 0, 0), Vector3(1, 0, 6),
                                    Vector3(5, 0, 3), Vector3(0, 0, 5), Vector3(7, 0, 8), Vector3(4, 0, 3)};
    // Eight points with lag 5 come out empty.
    removePolygonLoops(polygon, 5);
    EXPECT_TRUE(polygon.empty());
}

TEST(Triangulation, RemovePolygonLoopsLeavesShortPolygonsAndLargeLagsAlone)
{
    const std::vector<Vector3> triangle = {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(0, 0, 4)};
    for (unsigned lag : {0u, 1u, 2u, 5u})
    {
        std::vector<Vector3> polygon = triangle;
        removePolygonLoops(polygon, lag);
        EXPECT_EQ(polygon, triangle) << lag;
    }
    // Lag 1 cuts this pentagon, but lags of 3 and more, up to the largest unsigned value, leave it
    // whole.
    for (unsigned lag : {3u, 4u, 100u, 0xffffffffu})
    {
        std::vector<Vector3> polygon = loopedPentagon();
        removePolygonLoops(polygon, lag);
        EXPECT_EQ(polygon, loopedPentagon()) << lag;
    }
}

TEST(Triangulation, RemovePolygonLoopsNeverGrowsAPolygonOrReadsOutsideIt)
{
    // Random point clouds cross themselves everywhere; with large lags the
    // cut loops can swallow the whole new list.
    RandomPolygons random(99);
    for (int round = 0; round < 200; ++round)
    {
        const size_t n = 3 + round % 17;
        const std::vector<Vector3> cloud = random.cloud(n, 10);
        // Every lag from 0 to n + 1 is tried.
        for (unsigned lag = 0; lag <= n + 1; ++lag)
        {
            std::vector<Vector3> polygon = cloud;
            removePolygonLoops(polygon, lag);
            EXPECT_LE(polygon.size(), n);
        }
    }
}

TEST(Triangulation, RepairPolygonCutsLoopsUntilThePolygonTriangulates)
{
    std::vector<Vector3> polygon = loopedPentagon();
    // With lags up to 100, the repair reaches the same four points as lag 1.
    EXPECT_TRUE(repairPolygon(polygon, 100));
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_TRUE(polygon[1].positionEquals(Vector3(5, 1, 5), 1e-5f));
}

TEST(Triangulation, RepairPolygonFailsWhenThereIsNothingToCut)
{
    struct Case
    {
        const char* name;
        std::vector<Vector3> polygon;
        unsigned maxLag;
    };
    const Case cases[] = {
        {"lag 0 allowed", loopedPentagon(), 0},
        {"triangle", {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(0, 0, 4)}, 100},
        {"two points", {Vector3(0, 0, 0), Vector3(4, 0, 0)}, 100},
        {"collinear", {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0)}, 100},
    };
    for (const Case& c : cases)
    {
        std::vector<Vector3> polygon = c.polygon;
        EXPECT_FALSE(repairPolygon(polygon, c.maxLag)) << c.name;
        EXPECT_EQ(polygon, c.polygon) << c.name;
    }
}

TEST(Triangulation, RepairPolygonEndsOnDegenerateAndTangledPolygons)
{
    for (const DegeneratePolygon& polygon : degeneratePolygons())
    {
        std::vector<Vector3> points = polygon.points;
        const bool ok = repairPolygon(points, 100);
        if (polygon.hopeless)
        {
            EXPECT_FALSE(ok) << polygon.name;
        }
        EXPECT_LE(points.size(), polygon.points.size()) << polygon.name;
    }
    RandomPolygons random(5);
    for (int round = 0; round < 100; ++round)
    {
        std::vector<Vector3> polygon = random.cloud(4 + round % 20, 10);
        const size_t n = polygon.size();
        // A successful repair must leave a polygon that triangulates.
        if (repairPolygon(polygon, 100))
        {
            std::vector<int> indices;
            EXPECT_TRUE(triangulatePolygon(polygon, indices)) << round;
        }
        EXPECT_LE(polygon.size(), n);
    }
}

TEST(Triangulation, AMeteredClippingTakesItsWorkAndFailsWhenRefused)
{
    RandomPolygons random(11);
    struct Case
    {
        const char* name;
        std::vector<Vector3> polygon;
    };
    // A roof's few corners on the stack, and a large outline in the tree.
    const Case cases[] = {{"square", square()}, {"star of 3000", random.star(3000, Vector2(0, 0), 20, 100)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int> unmetered;
        ASSERT_TRUE(triangulatePolygon(c.polygon, unmetered));
        std::vector<int> metered;
        LimitedMeter enough(100000000);
        ASSERT_TRUE(triangulatePolygon(c.polygon, metered, &enough));
        EXPECT_EQ(unmetered, metered) << "the meter changes no result";
        // At least the corners the ring is made of and one test an ear.
        EXPECT_GE(enough.taken, c.polygon.size() + unmetered.size() / 3);

        // A meter of 0 refuses at once, and the output stays empty.
        LimitedMeter spent(0);
        std::vector<int> none;
        EXPECT_FALSE(triangulatePolygon(c.polygon, none, &spent));
        EXPECT_TRUE(none.empty());
    }

    // Refused part way: the clipping of the large outline stops.
    const std::vector<Vector3> star = random.star(3000, Vector2(0, 0), 20, 100);
    std::vector<int> whole;
    LimitedMeter enough(100000000);
    ASSERT_TRUE(triangulatePolygon(star, whole, &enough));
    // Half the work the full clipping took: exactly one refusal, and fewer than 3 × 2998 = 8994
    // indices.
    LimitedMeter half(enough.taken / 2);
    std::vector<int> part;
    EXPECT_FALSE(triangulatePolygon(star, part, &half));
    EXPECT_EQ(1u, half.refusals);
    EXPECT_LT(part.size(), 3 * (star.size() - 2));
}

TEST(Triangulation, RepairPolygonTakesItsTriangulationsFromTheMeter)
{
    std::vector<Vector3> polygon = loopedPentagon();
    LimitedMeter spent(0);
    // With no work allowed the repair fails; 1000 units are enough, and some are used.
    EXPECT_FALSE(repairPolygon(polygon, 100, &spent));

    polygon = loopedPentagon();
    LimitedMeter enough(1000);
    EXPECT_TRUE(repairPolygon(polygon, 100, &enough));
    EXPECT_GT(enough.taken, 0u);
}
