// The ring of ear clipping answers exactly as a test of every other corner
// does, in single precision, whether it searches a tree of boxes (large
// rings) or walks its corners (small ones); so the triangulation gives the
// triangles of plain ear clipping, index for index.
#include "roadnet/geometry/EarRing.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/Triangulation.h"

#include "DegeneratePolygons.h"
#include "RandomPolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
// The ear test written out as plain clipping makes it: every corner left
// is tested against the triangle.
Real turn(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return (c.z - a.z) * (b.x - a.x) - (c.x - a.x) * (b.z - a.z);
}

bool inside(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    return (p.z - b.z) * (c.x - b.x) - (p.x - b.x) * (c.z - b.z) >= 0 &&
           (p.z - c.z) * (a.x - c.x) - (p.x - c.x) * (a.z - c.z) >= 0 &&
           (p.z - a.z) * (b.x - a.x) - (p.x - a.x) * (b.z - a.z) >= 0;
}

bool referenceEar(const std::vector<Vector3>& polygon, const std::vector<size_t>& ring, size_t u, size_t v,
                  size_t w)
{
    const Vector3& a = polygon[ring[u]];
    const Vector3& b = polygon[ring[v]];
    const Vector3& c = polygon[ring[w]];
    if (!(turn(a, b, c) >= Real(1e-10)))
        return false;
    for (size_t k = 0; k < ring.size(); ++k)
        if (k != u && k != v && k != w && inside(polygon[ring[k]], a, b, c))
            return false;
    return true;
}

/// Plain ear clipping over a list of the corners left.
bool referenceTriangulation(const std::vector<Vector3>& polygon, std::vector<int>& indices)
{
    const size_t n = polygon.size();
    if (n < 3)
        return false;
    std::vector<size_t> ring(n);
    for (size_t k = 0; k < n; ++k)
        ring[k] = k;
    if (!(polygonArea(polygon) > 0))
        std::reverse(ring.begin(), ring.end());
    size_t budget = 2 * ring.size();
    size_t v = ring.size() - 1;
    while (ring.size() >= 3)
    {
        if (budget == 0)
            return false;
        const size_t nv = ring.size();
        const size_t u = v < nv ? v : 0;
        v = u + 1 < nv ? u + 1 : 0;
        const size_t w = v + 1 < nv ? v + 1 : 0;
        if (referenceEar(polygon, ring, u, v, w))
        {
            indices.insert(indices.end(), {int(ring[w]), int(ring[v]), int(ring[u])});
            ring.erase(ring.begin() + std::ptrdiff_t(v));
            budget = 2 * ring.size();
        }
        else
        {
            --budget;
        }
    }
    return true;
}

/// Points along the sides of a square, a plotted road's worth apart and
/// pushed off the sides by up to hair: runs of nearly collinear corners whose
/// triangles are slivers, as block outlines along straight roads have.
std::vector<Vector3> plottedSquare(RandomPolygons& random, size_t perSide, Real side,
                                   Vector2 origin = Vector2::ZERO, Real hair = 1e-3f)
{
    const Vector2 corners[4] = {origin, origin + Vector2(side, 0), origin + Vector2(side, side),
                                origin + Vector2(0, side)};
    std::vector<Vector3> polygon;
    for (int s = 0; s < 4; ++s)
    {
        const Vector2 a = corners[s];
        const Vector2 b = corners[(s + 1) % 4];
        for (size_t k = 0; k < perSide; ++k)
        {
            const Vector2 p = a + (b - a) * (Real(k) / Real(perSide));
            const Real off = k % 3 == 0 ? 0 : random.uniform(-hair, hair);
            polygon.emplace_back(p.x + off, 0, p.y - off);
        }
    }
    return polygon;
}

/// A comb: teeth of width 2 reaching 40 up from a base, like the outline of
/// a block that is a tree of roads.
std::vector<Vector3> comb(size_t teeth)
{
    std::vector<Vector3> polygon{Vector3(0, 0, 0), Vector3(Real(4 * teeth), 0, 0)};
    for (size_t t = teeth; t-- > 0;)
    {
        const Real x = Real(4 * t);
        polygon.emplace_back(x + 3, 0, 40);
        polygon.emplace_back(x + 1, 0, 40);
        polygon.emplace_back(x + 1, 0, 2);
        polygon.emplace_back(x, 0, 2);
    }
    return polygon;
}

/// A sliver corner a, b, c (turning left just enough to be tried) and, far
/// beyond its box, a point on the line of its edges that single precision
/// counts inside it; then points round about, enough for a tree.
std::vector<Vector3> sliverAndFarPoint()
{
    std::vector<Vector3> polygon{Vector3(1058.8136f, 0, 1487.98853f), Vector3(1058.96814f, 0, 1488.19458f),
                                 Vector3(1074.12805f, 0, 1508.40784f)};
    for (int k = 0; k < 80; ++k)
    {
        const Real angle = Real(k) / 80 * Ogre::Math::TWO_PI;
        polygon.emplace_back(1500 + 2000 * std::cos(angle), 0, 1800 + 2000 * std::sin(angle));
        if (k == 20)
            polygon.emplace_back(1944.03687f, 0, 2668.28857f);
    }
    return polygon;
}

struct NamedPolygon
{
    std::string name;
    std::vector<Vector3> points;
};

std::vector<NamedPolygon> testPolygons()
{
    RandomPolygons random(77);
    std::vector<NamedPolygon> polygons{
        {"star of 300", random.star(300, Vector2(10, -20), 5, 60)},
        {"convex 150", random.star(150, Vector2(0, 0), 40, 40)},
        {"cloud of 120", random.cloud(120, 50)},
        {"plotted square", plottedSquare(random, 70, 1000)},
        // Far from the origin, where a hair is a few units of rounding.
        {"plotted square far out", plottedSquare(random, 60, 4000, Vector2(2.5e5f, -1.5e5f), 0.02f)},
        {"plotted square with finer hairs", plottedSquare(random, 60, 900, Vector2(-3000, 7000), 1e-4f)},
        {"comb", comb(40)},
        {"small star", random.star(12, Vector2(3, 3), 1, 9)},
        {"sliver and a far point", sliverAndFarPoint()},
    };
    std::vector<Vector3> reversed = polygons[0].points;
    std::reverse(reversed.begin(), reversed.end());
    polygons.push_back({"clockwise star", reversed});
    std::vector<Vector3> repeated = polygons[1].points;
    for (size_t k = 0; k < repeated.size(); k += 7)
        repeated.insert(repeated.begin() + std::ptrdiff_t(k), repeated[k]);
    polygons.push_back({"convex with repeated points", repeated});
    for (const DegeneratePolygon& degenerate : degeneratePolygons())
        polygons.push_back({degenerate.name, degenerate.points});
    return polygons;
}
} // namespace

TEST(EarRing, AnswersAsATestOfEveryOtherCornerWhileCornersLeave)
{
    for (const NamedPolygon& polygon : testPolygons())
    {
        const size_t n = polygon.points.size();
        if (n < 3)
            continue;
        SCOPED_TRACE(polygon.name);
        for (const bool reversed : {false, true})
        {
            EarRing ring;
            ring.assign(polygon.points, reversed);
            std::vector<size_t> left(n);
            for (size_t k = 0; k < n; ++k)
                left[k] = reversed ? n - 1 - k : k;

            // Every corner in turn, then one corner in three taken out.
            size_t u = 0;
            for (size_t step = 0; ring.size() >= 3 && step < 3 * n; ++step)
            {
                const size_t v = ring.next(u);
                const size_t w = ring.next(v);
                const auto at = [&](size_t corner) {
                    return size_t(std::find(left.begin(), left.end(), ring.pointIndex(corner)) - left.begin());
                };
                ASSERT_EQ(referenceEar(polygon.points, left, at(u), at(v), at(w)), ring.isEar(u, v, w))
                    << "corner " << v << " with " << ring.size() << " left";
                if (step % 3 == 2)
                {
                    left.erase(left.begin() + std::ptrdiff_t(at(v)));
                    ring.remove(v);
                }
                u = ring.next(u);
            }
        }
    }
}

TEST(EarRing, TriangulationGivesTheTrianglesOfPlainEarClipping)
{
    for (const NamedPolygon& polygon : testPolygons())
    {
        SCOPED_TRACE(polygon.name);
        std::vector<int> expected;
        std::vector<int> indices;
        const bool expectedOk = referenceTriangulation(polygon.points, expected);
        EXPECT_EQ(expectedOk, triangulatePolygon(polygon.points, indices));
        EXPECT_EQ(expected, indices);
    }
}

TEST(EarRing, AssignReplacesWhatTheRingHeld)
{
    RandomPolygons random(5);
    const std::vector<Vector3> large = random.star(200, Vector2(0, 0), 10, 30);
    const std::vector<Vector3> square{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(0, 0, 1)};
    EarRing ring;
    ring.assign(large, false);
    ring.remove(3);
    ring.assign(square, true);
    EXPECT_EQ(4u, ring.size());
    EXPECT_EQ(3u, ring.pointIndex(0));
    EXPECT_EQ(0u, ring.pointIndex(3));
    EXPECT_EQ(0u, ring.next(3));
    EXPECT_FALSE(ring.isEar(3, 0, 1)) << "clockwise corners are no ears";
    ring.assign(square, false);
    EXPECT_TRUE(ring.isEar(3, 0, 1));
}
