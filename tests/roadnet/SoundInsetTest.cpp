// Whether an inset can be trusted: simple, counter-clockwise, no larger than
// its ring and within it; and the pair search that keeps those tests cheap.
#include "roadnet/geometry/SoundInset.h"

#include "roadnet/geometry/SegmentPairs.h"

#include "RandomPolygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

namespace
{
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
        const Real angle = Real(k) * Ogre::Math::TWO_PI / Real(n);
        result.emplace_back(x0 + radius * std::cos(angle), 0, z0 + radius * std::sin(angle));
    }
    return result;
}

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
    std::vector<Vector3> large = circle(100, 50);
    std::vector<Vector3> largeInset = circle(100, 49);
    std::vector<Vector3> largeOut = largeInset;
    largeOut[37] = circle(100, 50.5f)[37];
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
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
    };
}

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
    EXPECT_EQ(c.sound, isSoundInset(c.inset, c.ring));
}

INSTANTIATE_TEST_SUITE_P(Insets, SoundInsetTest, testing::ValuesIn(soundnessCases()),
                         [](const testing::TestParamInfo<SoundnessCase>& info) { return std::string(info.param.name); });

TEST(SoundInset, ARingLiesWithinAnotherWhenNoEdgeCrossesOut)
{
    const std::vector<Vector3> u = ring({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}});
    EXPECT_TRUE(ringLiesWithin(ring({{1, 1}, {9, 1}, {9, 3}, {1, 3}}), u));
    EXPECT_FALSE(ringLiesWithin(ring({{1, 1}, {9, 1}, {9, 9}, {1, 9}}), u)) << "its top edge crosses the gap";
    EXPECT_TRUE(cornersLieWithin(ring({{1, 1}, {9, 1}, {9, 9}, {1, 9}}), u)) << "though its corners do not";
    EXPECT_TRUE(ringLiesWithin(u, u)) << "touching is allowed";
    EXPECT_FALSE(cornersLieWithin(ring({{1, 1}, {5, 5}, {1, 9}}), u)) << "a corner in the gap";
}

TEST(SoundInset, SimpleRings)
{
    EXPECT_TRUE(ringIsSimple(square(0, 10)));
    EXPECT_TRUE(ringIsSimple(ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}))) << "clockwise or not";
    EXPECT_FALSE(ringIsSimple(ring({{0, 0}, {10, 0}, {0, 10}, {10, 10}}))) << "a bow tie";
    EXPECT_FALSE(ringIsSimple(ring({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}))) << "a corner on another edge";
    EXPECT_FALSE(ringIsSimple(ring({{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}})))
        << "touching itself at a corner";
    EXPECT_FALSE(ringIsSimple(ring({{0, 0}, {10, 0}, {20, 0}}))) << "no area";
}

TEST(SegmentPairs, FindsACrossingExactlyWhenSomePairCrosses)
{
    // Random sets of segments, 6 in a small square or 60 in a large one
    // (filed in a grid), sparse enough that about half the sets have no
    // crossing: the search answers as testing every pair does.
    RandomPolygons random(7);
    const auto crosses = [](const SegmentPairs::Segment& s, const SegmentPairs::Segment& t) {
        const auto side = [](const Vector2& o, const Vector2& a, const Vector2& b) {
            return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
        };
        return side(s.a, s.b, t.a) * side(s.a, s.b, t.b) < 0 && side(t.a, t.b, s.a) * side(t.a, t.b, s.b) < 0;
    };
    unsigned found = 0;
    for (int round = 0; round < 200; ++round)
    {
        std::vector<SegmentPairs::Segment> segments;
        SegmentPairs search;
        const bool many = round % 2 == 1;
        const Real side = many ? 1000 : 100;
        const Real length = many ? 15 : 20;
        for (std::uint32_t k = 0; k < (many ? 60u : 6u); ++k)
        {
            const Vector2 a(random.uniform(0, side), random.uniform(0, side));
            const Vector2 b = a + Vector2(random.uniform(-length, length), random.uniform(-length, length));
            const auto group = k % 2 == 0 ? SegmentPairs::FIRST : SegmentPairs::SECOND;
            segments.push_back({a, b, k, group});
            search.add(a, b, k, group);
        }
        for (const SegmentPairs::Pairs pairs : {SegmentPairs::ALL_PAIRS, SegmentPairs::ACROSS_GROUPS})
        {
            bool expected = false;
            for (size_t i = 0; i < segments.size(); ++i)
                for (size_t j = i + 1; j < segments.size(); ++j)
                    if (pairs == SegmentPairs::ALL_PAIRS || segments[i].group != segments[j].group)
                        expected = expected || crosses(segments[i], segments[j]);
            EXPECT_EQ(expected, search.findPair(pairs, crosses)) << "round " << round;
            found += expected;
        }
    }
    EXPECT_GT(found, 50u);
    EXPECT_LT(found, 350u);
}
