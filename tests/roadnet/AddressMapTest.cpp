#include "roadnet/memory/AddressMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
/// Addresses 16 bytes apart, as objects of a pool lie.
const void* addressOf(std::size_t k)
{
    return reinterpret_cast<const void*>(std::uintptr_t(0x10000) + 16 * k);
}
}

TEST(AddressMapTest, AnswersAsTheStandardMapThroughGrowthAndRemoval)
{
    // Random puts, changes and removals over a range of keys that makes the
    // table grow several times and its runs of taken slots wrap round.
    AddressMap<std::size_t> map;
    std::unordered_map<const void*, std::size_t> expected;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> key(0, 3000);
    for (std::size_t step = 0; step < 40000; ++step)
    {
        const void* k = addressOf(key(random));
        if (random() % 3 == 0)
        {
            map.erase(k);
            expected.erase(k);
        }
        else
        {
            map.set(k, step);
            expected[k] = step;
        }
        ASSERT_EQ(expected.size(), map.size());
    }
    for (std::size_t i = 0; i <= 3000; ++i)
    {
        const auto found = expected.find(addressOf(i));
        const std::size_t* number = map.find(addressOf(i));
        if (found == expected.end())
            EXPECT_EQ(nullptr, number) << i;
        else
            EXPECT_TRUE(number != nullptr && *number == found->second) << i;
    }
}

TEST(AddressMapTest, EmptyClearedAndReservedTablesFindNothing)
{
    AddressMap<int> map;
    EXPECT_EQ(nullptr, map.find(addressOf(1)));
    map.erase(addressOf(1));
    map.reserve(1000);
    EXPECT_EQ(nullptr, map.find(addressOf(1)));
    map.set(addressOf(1), 5);
    map.set(addressOf(1), 6);
    EXPECT_EQ(1u, map.size());
    EXPECT_EQ(6, *map.find(addressOf(1)));
    map.clear();
    EXPECT_EQ(0u, map.size());
    EXPECT_EQ(nullptr, map.find(addressOf(1)));
    // A cleared table keeps its room and takes entries again.
    map.set(addressOf(2), 9);
    EXPECT_EQ(9, *map.find(addressOf(2)));
    EXPECT_EQ(nullptr, map.find(addressOf(1)));
}
