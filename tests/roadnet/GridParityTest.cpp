// The grid's even-odd test gives the answer of the test over every edge, on
// random outlines and on a comb of long teeth, for every point not within a
// millimetre of an edge.
#include "RandomPolygons.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/GridParity.h"
#include "roadnet/geometry/NearestOnSegment.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
/// A comb of teeth 1 wide and 100 long, 2 apart, on a back 5 deep: most
/// horizontal lines cross it many times.
std::vector<Vector3> comb(int teeth)
{
    std::vector<Vector3> outline{Vector3(0, 0, 0), Vector3(Real(2 * teeth), 0, 0)};
    for (int k = teeth - 1; k >= 0; --k)
    {
        const Real x = Real(2 * k);
        outline.emplace_back(x + 1, 0, 5);
        outline.emplace_back(x + 1, 0, 105);
        outline.emplace_back(x, 0, 105);
        outline.emplace_back(x, 0, 5);
    }
    outline.pop_back();
    outline.emplace_back(0, 0, 105);
    return outline;
}

/// Whether p lies more than a millimetre from every edge.
bool clearOfEdges(const Vector2& p, const std::vector<Vector2>& outline)
{
    for (size_t i = 0; i < outline.size(); ++i)
        if (nearestOnSegment(p, outline[i], outline[(i + 1) % outline.size()]).distance <= 1e-3)
            return false;
    return true;
}
} // namespace

TEST(GridParity, AnswersAsEveryEdge)
{
    RandomPolygons random(11);
    std::vector<std::vector<Vector3>> outlines{comb(200)};
    for (int k = 0; k < 20; ++k)
        outlines.push_back(random.star(3 + size_t(random.uniform(0, 200)), Vector2(4000, 4000), 10, 400));
    for (const std::vector<Vector3>& outline : outlines)
    {
        GridParity grid;
        grid.assign(outline);
        std::vector<Vector2> ground;
        Vector2 low(std::numeric_limits<Real>::max(), std::numeric_limits<Real>::max());
        Vector2 high = -low;
        for (const Vector3& p : outline)
        {
            ground.push_back(toGround(p));
            low.makeFloor(ground.back());
            high.makeCeil(ground.back());
        }
        unsigned inside = 0;
        for (int k = 0; k < 2000; ++k)
        {
            const Vector2 p(random.uniform(low.x - 5, high.x + 5), random.uniform(low.y - 5, high.y + 5));
            if (!clearOfEdges(p, ground))
                continue;
            EXPECT_EQ(pointInPolygon(p, ground), grid.contains(p)) << p << " of " << outline.size();
            inside += pointInPolygon(p, ground);
        }
        EXPECT_GT(inside, 0u);
    }
}

TEST(GridParity, AnOutlineThatIsNoRingHoldsNothing)
{
    GridParity grid;
    grid.assign({Vector3(0, 0, 0), Vector3(10, 0, 0)});
    EXPECT_FALSE(grid.contains(Vector2(5, 0)));
    grid.assign({Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 0, std::numeric_limits<Real>::quiet_NaN())});
    EXPECT_FALSE(grid.contains(Vector2(1, 1)));
}
