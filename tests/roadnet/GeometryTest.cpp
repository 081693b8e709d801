/*
 * Tests the ground-plane helpers: perpDot, the half-open ray crossing test and the
 * point-in-polygon test built on it, signed polygon area, the centroid with its status codes, and
 * the junction corner offset. The Vector3 forms read x and z as the ground coordinates and ignore
 * the height. Inputs that are not numbers must make the predicates false and must leave the
 * centroid output untouched.
 */
#include "roadnet/geometry/Geometry.h"

#include "DegeneratePolygons.h"

#include <gtest/gtest.h>

#include <OgreMath.h>

#include <cmath>
#include <limits>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
// Any comparison with this value is false, which the ray and polygon cases rely on.
const Real notANumber = std::numeric_limits<Real>::quiet_NaN();

/// Distance of p from the line through the origin along dir (x, z).
Real distanceFromLine(const Vector3& p, const Vector3& dir)
{
    // perpDot of the unit direction with p is p's signed distance from the line; fabs drops the
    // side.
    return std::fabs(perpDot(toGround(dir).normalisedCopy(), toGround(p)));
}
} // namespace

TEST(Geometry, PerpDotIsTheCrossProductOfTheGroundVectors)
{
    EXPECT_FLOAT_EQ(perpDot(Vector2(1, 0), Vector2(0, 1)), 1);
    EXPECT_FLOAT_EQ(perpDot(Vector2(0, 1), Vector2(1, 0)), -1);
    // 2 * 5 - 3 * 4 = -2; parallel vectors give 0 below.
    EXPECT_FLOAT_EQ(perpDot(Vector2(2, 3), Vector2(4, 5)), 2 * 5 - 3 * 4);
    EXPECT_FLOAT_EQ(perpDot(Vector2(2, 3), Vector2(4, 6)), 0);
}

// The ray runs from p towards +x; an edge counts when p's height lies in [lower end, upper end),
// so an end on the ray counts for one of the two edges meeting there.
TEST(Geometry, RayCrossesEdgeCountsTheLowerEndAndNotTheUpper)
{
    struct Case
    {
        const char* name;
        Vector2 p, a, b;
        bool crosses;
    };
    const Case cases[] = {
        {"edge to the right", Vector2(0, 5), Vector2(3, 0), Vector2(3, 10), true},
        {"edge to the right, reversed", Vector2(0, 5), Vector2(3, 10), Vector2(3, 0), true},
        {"edge to the left", Vector2(5, 5), Vector2(3, 0), Vector2(3, 10), false},
        {"edge through p", Vector2(3, 5), Vector2(3, 0), Vector2(3, 10), false},
        {"edge above p", Vector2(0, 11), Vector2(3, 0), Vector2(3, 10), false},
        {"edge below p", Vector2(0, -1), Vector2(3, 0), Vector2(3, 10), false},
        {"lower end on the ray", Vector2(0, 0), Vector2(3, 0), Vector2(3, 10), true},
        {"lower end on the ray, reversed", Vector2(0, 0), Vector2(3, 10), Vector2(3, 0), true},
        {"upper end on the ray", Vector2(0, 10), Vector2(3, 0), Vector2(3, 10), false},
        {"horizontal edge on the ray", Vector2(0, 2), Vector2(3, 2), Vector2(8, 2), false},
        {"slanted edge right of p", Vector2(4, 5), Vector2(0, 0), Vector2(10, 10), true},
        {"slanted edge left of p", Vector2(6, 5), Vector2(0, 0), Vector2(10, 10), false},
        {"NaN point", Vector2(notANumber, 5), Vector2(3, 0), Vector2(3, 10), false},
        {"NaN edge", Vector2(0, 5), Vector2(notANumber, notANumber), Vector2(3, 10), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rayCrossesEdge(c.p, c.a, c.b), c.crosses) << c.name;
}

TEST(Geometry, PointInPolygonCountsARayThroughAVertexOnce)
{
    // The ray from the left corner's height runs through the right corner.
    const std::vector<Vector2> diamond = {Vector2(0, 0), Vector2(5, -5), Vector2(10, 0), Vector2(5, 5)};
    EXPECT_TRUE(pointInPolygon(Vector2(5, 0), diamond));
    EXPECT_FALSE(pointInPolygon(Vector2(-1, 0), diamond));
    EXPECT_FALSE(pointInPolygon(Vector2(11, 0), diamond));
    // Through a vertex where the boundary turns back: no crossing at all.
    const std::vector<Vector2> roof = {Vector2(0, 0), Vector2(10, 0), Vector2(5, 5)};
    // At height 5 the ray passes (5, 5), which is the upper end of both edges meeting there, so
    // neither counts and the point is outside.
    EXPECT_FALSE(pointInPolygon(Vector2(0, 5), roof));
}

TEST(Geometry, PointInPolygonFollowsTheOutlineOfAConcavePolygon)
{
    // A U open to +z: the notch between x = 3 and x = 7 above z = 3 is outside.
    const std::vector<Vector2> u = {Vector2(0, 0), Vector2(10, 0), Vector2(10, 10), Vector2(7, 10),
                                    Vector2(7, 3), Vector2(3, 3), Vector2(3, 10), Vector2(0, 10)};
    struct Case
    {
        Vector2 p;
        bool inside;
    };
    // (5, 5) lies in the notch: its ray crosses x = 7 and x = 10, an even count, so outside.
    const Case cases[] = {{Vector2(1, 5), true},   {Vector2(5, 1), true},  {Vector2(9, 9), true},
                          {Vector2(5, 5), false},  {Vector2(5, 11), false}, {Vector2(-1, 1), false},
                          {Vector2(notANumber, 1), false}};
    for (const Case& c : cases)
        EXPECT_EQ(pointInPolygon(c.p, u), c.inside) << c.p;
    // An empty polygon holds no point.
    EXPECT_FALSE(pointInPolygon(Vector2(0, 0), {}));
}

TEST(Geometry, PolygonAreaIsSignedByOrientation)
{
    // A 4 by 3 rectangle: counterclockwise area 12, and -12 once reversed.
    const std::vector<Vector2> ccw = {Vector2(0, 0), Vector2(4, 0), Vector2(4, 3), Vector2(0, 3)};
    const std::vector<Vector2> cw(ccw.rbegin(), ccw.rend());
    EXPECT_FLOAT_EQ(polygonArea(ccw), 12);
    EXPECT_FLOAT_EQ(polygonArea(cw), -12);
    EXPECT_FLOAT_EQ(polygonArea(std::vector<Vector2>()), 0);
    EXPECT_FLOAT_EQ(polygonArea(std::vector<Vector2>{Vector2(1, 1)}), 0);

    // The Vector3 form reads x and z and ignores the height.
    const std::vector<Vector3> world = {Vector3(0, 7, 0), Vector3(4, -2, 0), Vector3(4, 1, 3), Vector3(0, 9, 3)};
    // Taking x and z gives the same 4 by 3 rectangle whatever the heights.
    EXPECT_FLOAT_EQ(polygonArea(world), 12);
}

TEST(Geometry, PolygonCentroidOfAUnitSquare)
{
    const std::vector<Vector3> square = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(0, 0, 1)};
    Vector2 centroid;
    Real area = 0;
    ASSERT_EQ(polygonCentroid(square, centroid, area), CENTROID_OK);
    EXPECT_FLOAT_EQ(centroid.x, 0.5f);
    EXPECT_FLOAT_EQ(centroid.y, 0.5f);
    EXPECT_FLOAT_EQ(area, 1.0f);
}

TEST(Geometry, PolygonCentroidOfAClockwiseTriangleHasNegativeArea)
{
    // In x and z the triangle is (0, 0), (0, 6), (3, 0), traversed clockwise: area -(6 * 3 / 2) =
    // -9, centroid the mean of the corners, (1, 2).
    const std::vector<Vector3> triangle = {Vector3(0, 0, 0), Vector3(0, 0, 6), Vector3(3, 0, 0)};
    Vector2 centroid;
    Real area = 0;
    ASSERT_EQ(polygonCentroid(triangle, centroid, area), CENTROID_OK);
    EXPECT_FLOAT_EQ(centroid.x, 1);
    EXPECT_FLOAT_EQ(centroid.y, 2);
    EXPECT_FLOAT_EQ(area, -9);
}

TEST(Geometry, PolygonCentroidReportsPolygonsWithoutACentroid)
{
    const Vector2 untouched(-7, -7);
    // Rules for every degenerate case: fewer than three points leaves area untouched, any status
    // but CENTROID_OK leaves the centroid untouched, and CENTROID_OK gives a finite centroid.
    for (const DegeneratePolygon& polygon : degeneratePolygons())
    {
        Vector2 centroid = untouched;
        Real area = -7;
        const int status = polygonCentroid(polygon.points, centroid, area);
        if (polygon.points.size() < 3)
        {
            EXPECT_EQ(status, CENTROID_TOO_FEW_POINTS) << polygon.name;
            EXPECT_EQ(area, -7) << polygon.name;
        }
        else if (status == CENTROID_OK)
        {
            EXPECT_TRUE(std::isfinite(centroid.x) && std::isfinite(centroid.y)) << polygon.name;
        }
        if (status != CENTROID_OK)
        {
            EXPECT_EQ(centroid, untouched) << polygon.name;
        }
    }

    Vector2 centroid;
    Real area = -7;
    // Collinear points enclose no area; area is then set to 0.
    EXPECT_EQ(polygonCentroid({Vector3(0, 0, 0), Vector3(1, 0, 1), Vector3(2, 0, 2)}, centroid, area),
              CENTROID_NO_AREA);
    EXPECT_EQ(area, 0);
    EXPECT_EQ(polygonCentroid({Vector3(0, 0, 0), Vector3(notANumber, 0, 0), Vector3(0, 0, 1)}, centroid, area),
              CENTROID_NO_AREA);
}

TEST(Geometry, JunctionCornerOfRoadsAtRightAnglesLiesAtBothWidths)
{
    // The height parts 5 and -2 drop out: the ground directions are +x and +z, so the corner lies
    // 2 from the x axis and 3 from the z axis.
    const Vector3 dirA(1, 5, 0), dirB(0, -2, 4);
    const Vector3 corner = junctionCornerOffset(dirA, dirB, 2, 3);
    EXPECT_FLOAT_EQ(corner.y, 0);
    EXPECT_FLOAT_EQ(distanceFromLine(corner, dirA), 2);
    EXPECT_FLOAT_EQ(distanceFromLine(corner, dirB), 3);
    // It lies in the wide sector, turning from road B through -x to road A.
    EXPECT_FLOAT_EQ(corner.x, -3);
    EXPECT_FLOAT_EQ(corner.z, -2);
}

TEST(Geometry, JunctionCornerLiesAtBothWidthsAtModerateAngles)
{
    for (int degrees = 20; degrees <= 340; degrees += 10)
    {
        // Angles from 170 to 190 degrees are skipped, since nearly opposite roads follow another
        // rule.
        if (degrees > 160 && degrees < 200)
            continue; // nearly opposite or too sharp: other rules
        // The 0.3 radian turn keeps both directions off the axes.
        const Real angle = Ogre::Math::DegreesToRadians(Real(degrees)) + Real(0.3);
        const Vector3 dirA(std::cos(Real(0.3)), 0, std::sin(Real(0.3)));
        const Vector3 dirB(std::cos(angle), 0, std::sin(angle));
        const Vector3 corner = junctionCornerOffset(dirA, dirB, 1.5, 4);
        EXPECT_NEAR(distanceFromLine(corner, dirA), 1.5, 1e-4) << degrees;
        EXPECT_NEAR(distanceFromLine(corner, dirB), 4, 1e-4) << degrees;
    }
}

TEST(Geometry, JunctionCornerOfNearlyOppositeRoadsLiesBetweenTheirEdges)
{
    const Real angle = Ogre::Math::DegreesToRadians(Real(170));
    const Vector3 dirA(1, 0, 0), dirB(std::cos(angle), 0, std::sin(angle));
    const Vector3 corner = junctionCornerOffset(dirA, dirB, 2, 4);
    // With A along +x, the corner is the midpoint of A's side offset by 2, (0, -2), and B's offset
    // by 4, (-4 sin, 4 cos).
    EXPECT_FLOAT_EQ(corner.x, (0 * 2 - std::sin(angle) * 4) / 2);
    EXPECT_FLOAT_EQ(corner.z, (std::cos(angle) * 4 - 1 * 2) / 2);
    EXPECT_FLOAT_EQ(corner.y, 0);
}

TEST(Geometry, JunctionCornerStaysNearTheJunctionAtSharpAngles)
{
    // Each width divided by 0.3, about 16.7 in all: the bound expects the sine of the angle to
    // count as at least 0.3 in size.
    const Real limit = 2 / 0.3f + 3 / 0.3f;
    for (Real degrees : {0.0f, 0.5f, 5.0f, 355.0f, 359.5f})
    {
        const Real angle = Ogre::Math::DegreesToRadians(degrees);
        const Vector3 corner = junctionCornerOffset(Vector3(1, 0, 0), Vector3(std::cos(angle), 0, std::sin(angle)), 2, 3);
        EXPECT_LE(corner.length(), limit * 1.0001f) << degrees;
    }
    // Equal directions: sin theta = 0 counts as negative and becomes -0.3.
    const Vector3 same = junctionCornerOffset(Vector3(0, 0, 1), Vector3(0, 0, 2), 2, 3);
    EXPECT_FLOAT_EQ(same.x, 0);
    // (2 + 3) / -0.3 is about -16.7, along -z.
    EXPECT_FLOAT_EQ(same.z, (2 + 3) / -0.3f);
}

TEST(Geometry, JunctionCornerOfAZeroDirectionIsFinite)
{
    // A zero direction cannot be normalised, yet the corner must still come out finite.
    const Vector3 corner = junctionCornerOffset(Vector3::ZERO, Vector3(1, 0, 0), 2, 3);
    EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.z));
}
