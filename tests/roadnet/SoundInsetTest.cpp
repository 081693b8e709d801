// Whether an inset can be trusted: simple, counter-clockwise, no larger than
// its ring and within it; and the pair search that keeps those tests cheap.
#include "roadnet/geometry/SoundInset.h"

#include "roadnet/geometry/SegmentPairs.h"

#include "RandomPolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
// Each 2D point (x, y) becomes the ground point (x, 0, y), so rings lie in the XZ plane.
std::vector<Vector3> ring(std::initializer_list<Vector2> points)
{
    std::vector<Vector3> result;
    for (const Vector2& p : points)
        result.emplace_back(p.x, 0, p.y);
    return result;
}

/// The square (low, low)-(high, high), counter-clockwise.
std::vector<Vector3> square(Real low, Real high)
{
    return ring({{low, low}, {high, low}, {high, high}, {low, high}});
}

/// A regular polygon of n corners and the given radius around (x0, z0),
/// counter-clockwise.
std::vector<Vector3> circle(size_t n, Real radius, Real x0 = 4000, Real z0 = 4000)
{
    std::vector<Vector3> result;
    for (size_t k = 0; k < n; ++k)
    {
        // The corners are evenly spaced, 2π/n apart, starting on the +x side of the centre.
        const Real angle = Real(k) * Ogre::Math::TWO_PI / Real(n);
        result.emplace_back(x0 + radius * std::cos(angle), 0, z0 + radius * std::sin(angle));
    }
    return result;
}

/// The middle of edge k of a counter-clockwise ring, moved outwards by distance.
Vector3 beyondEdge(const std::vector<Vector3>& ring, size_t k, Real distance)
{
    const Vector3& a = ring[k];
    const Vector3& b = ring[(k + 1) % ring.size()];
    // (dz, -dx) is perpendicular to the edge. For the edge (0,0)→(10,0) of square(0,10) it is
    // (0,-1), so the midpoint (5,0) moves to (5, -distance), outside the square.
    const Vector2 outwards = Vector2(b.z - a.z, a.x - b.x).normalisedCopy() * distance;
    return Vector3((a.x + b.x) / 2 + outwards.x, 0, (a.z + b.z) / 2 + outwards.y);
}

// One parameterised case: whether inset should count as a sound inset of ring.
struct SoundnessCase
{
    const char* name;
    std::vector<Vector3> inset;
    std::vector<Vector3> ring;
    bool sound;
};

std::vector<SoundnessCase> soundnessCases()
{
    // A U open at the top: its two arms stand on x 0-4 and 6-10.
    const std::vector<Vector3> u = ring({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}});
    // By default the rings are centred at (4000, 4000), far from the origin.
    std::vector<Vector3> large = circle(100, 50);
    std::vector<Vector3> largeInset = circle(100, 49);
    std::vector<Vector3> largeOut = largeInset;
    // Only corner 37 moves, to radius 50.5. That is past the ring's corners at 50, so it lies
    // outside.
    largeOut[37] = circle(100, 50.5f)[37];
    // Near the origin, where a tenth of a millimetre shows in single precision.
    const std::vector<Vector3> nearOrigin = circle(100, 50, 100, 100);
    // Corner 0 of a radius-49 inset is replaced by a point the given distance outside the middle
    // of edge 0 of nearOrigin.
    const auto cornerBeyond = [&](Real distance) {
        std::vector<Vector3> inset = circle(100, 49, 100, 100);
        inset[0] = beyondEdge(nearOrigin, 0, distance);
        return inset;
    };
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    // The cases are paired so that a corner 0.0005 outside passes and one 0.002 outside fails.
    // Repeated corners fail in the inset but are accepted in the ring. The last case puts a
    // radius-10 ring at x 4200, wholly outside the large ring's 3950 to 4050.
    return {
        {"InsetByOne", square(1, 9), square(0, 10), true},
        {"InsetByNothing", square(0, 10), square(0, 10), true},
        {"Clockwise", ring({{1, 1}, {1, 9}, {9, 9}, {9, 1}}), square(0, 10), false},
        {"CrossingItself", ring({{1, 1}, {9, 9}, {9, 1}, {1, 9}}), square(0, 10), false},
        {"SpikeOutOfTheRing", ring({{1, 1}, {9, 1}, {9, 9}, {5, 700}, {1, 9}}), square(0, 10), false},
        {"LargerThanItsRing", square(-1, 11), square(0, 10), false},
        {"CornerWithinAMillimetreOutside", ring({{-0.0005f, 1}, {9, 1}, {9, 9}, {1, 9}}), square(0, 10), true},
        {"CornerTwoMillimetresOutside", ring({{-0.002f, 1}, {9, 1}, {9, 9}, {1, 9}}), square(0, 10), false},
        {"EdgeAcrossTheGapOfAU", ring({{1, 1}, {9, 1}, {9, 9}, {1, 9}}), u, false},
        {"TurningStraightBack", ring({{1, 1}, {9, 1}, {5, 1}, {5, 9}}), square(0, 10), false},
        {"RepeatedCorner", ring({{1, 1}, {9, 1}, {9, 1}, {9, 9}, {1, 9}}), square(0, 10), false},
        {"RepeatedFirstCorner", ring({{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}), square(0, 10), false},
        {"RingWithARepeatedCorner", square(1, 9), ring({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}), true},
        {"TwoCorners", ring({{1, 1}, {9, 1}}), square(0, 10), false},
        {"NotANumber", ring({{1, 1}, {9, 1}, {nan, 9}, {1, 9}}), square(0, 10), false},
        {"LongRings", largeInset, large, true},
        {"LongRingWithACornerOutside", largeOut, large, false},
        {"LongRingWithACornerWithinAMillimetreOutside", cornerBeyond(0.0005f), nearOrigin, true},
        {"LongRingWithACornerTwoMillimetresOutside", cornerBeyond(0.002f), nearOrigin, false},
        {"LongRingAndARingBesideIt", circle(100, 10, 4200), large, false},
    };
}

// gtest calls this to print a case as its name.
void PrintTo(const SoundnessCase& c, std::ostream* out)
{
    *out << c.name;
}

class SoundInsetTest : public testing::TestWithParam<SoundnessCase>
{
};
} // namespace

TEST_P(SoundInsetTest, TellsASoundInsetFromOneThatIsNot)
{
    const SoundnessCase& c = GetParam();
    // isSoundInset takes the inset first and the ring second.
    EXPECT_EQ(c.sound, isSoundInset(c.inset, c.ring));
}

// Each instantiated test is named after its case, so the names must be valid identifiers and
// unique.
INSTANTIATE_TEST_SUITE_P(Insets, SoundInsetTest, testing::ValuesIn(soundnessCases()),
                         [](const testing::TestParamInfo<SoundnessCase>& info) { return std::string(info.param.name); });

TEST(SoundInset, ARingLiesWithinAnotherWhenNoEdgeCrossesOut)
{
    const std::vector<Vector3> u = ring({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}});
    // A band along the bottom of the U, below the gap, stays inside it.
    EXPECT_TRUE(ringLiesWithin(ring({{1, 1}, {9, 1}, {9, 3}, {1, 3}}), u));
    EXPECT_FALSE(ringLiesWithin(ring({{1, 1}, {9, 1}, {9, 9}, {1, 9}}), u)) << "its top edge crosses the gap";
    // All four corners lie within the U while an edge does not, which is why both checks exist.
    EXPECT_TRUE(cornersLieWithin(ring({{1, 1}, {9, 1}, {9, 9}, {1, 9}}), u)) << "though its corners do not";
    EXPECT_TRUE(ringLiesWithin(u, u)) << "touching is allowed";
    // The corner (5,5) lies in the gap between the arms.
    EXPECT_FALSE(cornersLieWithin(ring({{1, 1}, {5, 5}, {1, 9}}), u)) << "a corner in the gap";
}

TEST(SoundInset, SimpleRings)
{
    EXPECT_TRUE(ringIsSimple(square(0, 10)));
    EXPECT_TRUE(ringIsSimple(ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}))) << "clockwise or not";
    // The second and third corners swap places, so two edges cross.
    EXPECT_FALSE(ringIsSimple(ring({{0, 0}, {10, 0}, {0, 10}, {10, 10}}))) << "a bow tie";
    // Corner (5,0) lies on the bottom edge from (0,0) to (10,0).
    EXPECT_FALSE(ringIsSimple(ring({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}))) << "a corner on another edge";
    EXPECT_FALSE(ringIsSimple(ring({{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}})))
        << "touching itself at a corner";
    // All three corners lie on one line, so the ring encloses no area.
    EXPECT_FALSE(ringIsSimple(ring({{0, 0}, {10, 0}, {20, 0}}))) << "no area";
}

namespace
{
/// A random set of segments for the pair search: count of them in a square
/// of the given side, each up to length long on either axis (every fifth up
/// to longLength), alternately of the first and the second group; some are
/// points, grown by a margin.
struct SegmentSet
{
    std::vector<SegmentPairs::Segment> segments;
    std::vector<Real> margins;
    SegmentPairs search;

    SegmentSet(RandomPolygons& random, std::uint32_t count, Real side, Real length, Real longLength)
    {
        for (std::uint32_t k = 0; k < count; ++k)
        {
            const Vector2 a(random.uniform(0, side), random.uniform(0, side));
            // Every seventh segment (k % 7 == 3) has both ends equal, making it a point.
            const bool point = k % 7 == 3;
            // Every fifth segment (k % 5 == 1) may reach up to longLength instead of length.
            const Real reach = k % 5 == 1 ? longLength : length;
            const Vector2 b = point ? a : a + Vector2(random.uniform(-reach, reach), random.uniform(-reach, reach));
            // Even indices go to the first group and odd ones to the second, so ACROSS_GROUPS
            // pairs have mixed parity.
            const auto group = k % 2 == 0 ? SegmentPairs::FIRST : SegmentPairs::SECOND;
            segments.push_back({a, b, k, group});
            // Only points get a margin, a quarter of length, so their boxes have some size. Every
            // other box is exact.
            margins.push_back(point ? length / 4 : 0);
            // The search gets the same margin that boxesMeet uses, so both agree on which boxes
            // meet.
            search.add(a, b, k, group, margins.back());
        }
    }

    /// Whether the boxes of segments i and j, grown by their margins, meet.
    bool boxesMeet(size_t i, size_t j) const
    {
        const auto box = [&](size_t k, int axis, int end) {
            const Vector2& a = segments[k].a;
            const Vector2& b = segments[k].b;
            // end 0 gives the low side of the grown box on that axis and end 1 the high side.
            return end == 0 ? std::min(a[axis], b[axis]) - margins[k] : std::max(a[axis], b[axis]) + margins[k];
        };
        // Boxes miss when they are separated on either axis. Touching boxes still meet.
        for (int axis = 0; axis < 2; ++axis)
            if (box(i, axis, 0) > box(j, axis, 1) || box(j, axis, 0) > box(i, axis, 1))
                return false;
        return true;
    }
};

bool segmentsCrossing(const SegmentPairs::Segment& s, const SegmentPairs::Segment& t)
{
    // This is the signed area of triangle o-a-b, computed in double so its sign is reliable for
    // nearly collinear points.
    const auto side = [](const Vector2& o, const Vector2& a, const Vector2& b) {
        return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
    };
    // A strict crossing needs each segment's ends on opposite sides of the other. Touching, shared
    // ends, collinear overlap and points do not count.
    return side(s.a, s.b, t.a) * side(s.a, s.b, t.b) < 0 && side(t.a, t.b, s.a) * side(t.a, t.b, s.b) < 0;
}

/// Sizes of sets that each way of the search takes: every pair (in one
/// block of four boxes and in many), a grid; sparse enough that most sets
/// have no crossing, and many have one.
struct SetSize
{
    std::uint32_t count;
    Real side;
    Real length;
};
// The sets hold 6, 60 and 600 segments of length up to 25, in squares of side 100, 1000 and 10000.
const SetSize setSizes[] = {{6, 100, 25}, {60, 1000, 25}, {600, 10000, 25}};
} // namespace

TEST(SegmentPairs, WeighsEachPairWhoseBoxesMeetOnce)
{
    RandomPolygons random(11);
    for (const SetSize& size : setSizes)
        for (int round = 0; round < 4; ++round)
        {
            // Some across several cells of a grid.
            SegmentSet set(random, size.count, size.side, size.length, size.side / 8);
            for (const SegmentPairs::Pairs pairs : {SegmentPairs::ALL_PAIRS, SegmentPairs::ACROSS_GROUPS})
            {
                std::vector<std::pair<std::uint32_t, std::uint32_t>> weighed;
                // The callback always returns false, so the search never stops early, visits every
                // candidate pair and returns false.
                EXPECT_FALSE(set.search.findPair(pairs, [&](const SegmentPairs::Segment& s, const SegmentPairs::Segment& t) {
                    weighed.emplace_back(s.index, t.index);
                    return false;
                }));
                // Sorting removes the search's order. Each pair must still arrive with the lower
                // index first to match (i, j) with i < j, and a pair weighed twice would show up
                // as a duplicate.
                std::sort(weighed.begin(), weighed.end());
                std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
                for (std::uint32_t i = 0; i < size.count; ++i)
                    for (std::uint32_t j = i + 1; j < size.count; ++j)
                        if ((pairs == SegmentPairs::ALL_PAIRS || set.segments[i].group != set.segments[j].group)
                            && set.boxesMeet(i, j))
                            expected.emplace_back(i, j);
                // The expected list is built by brute force over every i < j whose boxes meet.
                EXPECT_EQ(expected, weighed) << size.count << " segments, round " << round << ", pairs " << pairs;
            }
        }
}

TEST(SegmentPairs, FindsACrossingExactlyWhenSomePairCrosses)
{
    RandomPolygons random(7);
    unsigned found = 0;
    for (int round = 0; round < 240; ++round)
    {
        // The rounds cycle through the three set sizes, 80 rounds each.
        const SetSize& size = setSizes[round % 3];
        // longLength equals length here, so no segment is long.
        SegmentSet set(random, size.count, size.side, size.length, size.length);
        for (const SegmentPairs::Pairs pairs : {SegmentPairs::ALL_PAIRS, SegmentPairs::ACROSS_GROUPS})
        {
            bool expected = false;
            for (size_t i = 0; i < set.segments.size(); ++i)
                for (size_t j = i + 1; j < set.segments.size(); ++j)
                    if (pairs == SegmentPairs::ALL_PAIRS || set.segments[i].group != set.segments[j].group)
                        expected = expected || segmentsCrossing(set.segments[i], set.segments[j]);
            // findPair should return true exactly when the predicate is true for some pair it
            // weighs.
            EXPECT_EQ(expected, set.search.findPair(pairs, segmentsCrossing)) << "round " << round;
            found += expected;
        }
    }
    // Out of 480 checks (240 rounds in two modes), both outcomes must occur often, so neither
    // answer goes untested.
    EXPECT_GT(found, 60u);
    EXPECT_LT(found, 420u);
}
