/*
 * Checks CellRandom against a recurrence written out again here. The state starts as the seed's
 * signed remainder by 2147483647. Each draw multiplies it by 48271 modulo that number, adds the
 * modulus when the result is below 1, and returns (state - 1) / 2147483646. Known sequences per
 * seed, the zero state, signed remainders, 100,000-draw runs and reseeding are each checked.
 */
#include "roadnet/cell/CellRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace
{
/// The value a draw must give for a state.
Ogre::Real uniformOf(std::int64_t state)
{
    // Sends state 1 to 0 and state 2147483647 to 1, computing in double and then narrowing.
    return Ogre::Real(double(state - 1) / 2147483646.0);
}

struct SeedCase
{
    int seed;
    std::vector<std::int32_t> states;
};

void PrintTo(const SeedCase& seedCase, std::ostream* out)
{
    *out << "seed " << seedCase.seed;
}

std::string seedName(const testing::TestParamInfo<SeedCase>& info)
{
    const int seed = info.param.seed;
    // Casting to long long before negating keeps INT_MIN from overflowing. The sign becomes a word
    // because test names allow only letters, digits and underscores.
    return (seed < 0 ? "Minus" : "") + std::to_string(seed < 0 ? -(long long)seed : seed);
}

class CellRandomSequence : public testing::TestWithParam<SeedCase>
{
};
} // namespace

TEST_P(CellRandomSequence, DrawsTheMinimalStandardStates)
{
    CellRandom random(GetParam().seed);
    for (std::int32_t expected : GetParam().states)
    {
        const Ogre::Real u = random.draw();
        EXPECT_EQ(expected, random.getState());
        EXPECT_EQ(uniformOf(expected), u);
    }
}

// Seeds 0 and 2147483647 both start at state 0. Since 48271 * 0 stays 0, the lift turns it into
// 2147483647 on every draw. Seed -1 gives -48271, which is lifted to 2147435376.
INSTANTIATE_TEST_SUITE_P(
    Seeds, CellRandomSequence,
    testing::Values(SeedCase{1, {48271, 182605794, 1291394886, 1914720637}},
                    SeedCase{-1, {2147435376, 1964877853, 856088761, 232763010}},
                    // The remainder of INT_MIN by the modulus is -1.
                    SeedCase{INT_MIN, {2147435376, 1964877853, 856088761, 232763010}},
                    SeedCase{0, {2147483647, 2147483647, 2147483647}},
                    SeedCase{2147483647, {2147483647, 2147483647, 2147483647}},
                    SeedCase{123456789, {115541394, 283598515, 1523151587, 652633738}}),
    seedName);

TEST(CellRandom, SeedZeroDrawsExactlyOne)
{
    CellRandom random(0);
    EXPECT_EQ(0, random.getState());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(1.0f, random.draw());
}

TEST(CellRandom, SeedKeepsTheSignOfItsRemainder)
{
    EXPECT_EQ(-5, CellRandom(-5).getState());
    EXPECT_EQ(5, CellRandom(5).getState());
    EXPECT_EQ(0, CellRandom(-2147483647).getState());
    EXPECT_EQ(2147483646, CellRandom(2147483646).getState());
}

TEST(CellRandom, FollowsTheResidueOverLongRuns)
{
    for (int seed : {1, 42, -7, INT_MAX - 1, INT_MIN + 1})
    {
        CellRandom random(seed);
        // The built-in % keeps the seed's sign, so negative seeds start from a negative state.
        std::int64_t state = seed % 2147483647;
        for (int i = 0; i < 100000; ++i)
        {
            state = 48271 * state % 2147483647;
            if (state < 1)
                state += 2147483647;
            const Ogre::Real u = random.draw();
            ASSERT_EQ(state, random.getState()) << "seed " << seed << " draw " << i;
            ASSERT_EQ(uniformOf(state), u);
            ASSERT_GE(u, 0.0f);
            ASSERT_LE(u, 1.0f);
        }
    }
}

TEST(CellRandom, SetSeedStartsTheSequenceAgain)
{
    CellRandom random(1);
    random.draw();
    random.draw();
    random.setSeed(1);
    random.draw();
    EXPECT_EQ(48271, random.getState());
}
