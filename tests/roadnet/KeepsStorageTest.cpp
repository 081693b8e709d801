#include "roadnet/memory/KeepsStorage.h"

#include <gtest/gtest.h>

#include <cstddef>

TEST(KeepsStorage, KeepsSmallStorageAlwaysAndLargeStorageWhileUsesFillAnEighth)
{
    struct Case
    {
        std::size_t capacity;
        std::size_t used;
        bool kept;
    };
    const std::size_t bound = 100;
    const Case cases[] = {
        {0, 0, true},       // nothing held
        {100, 0, true},     // at the bound: whatever the use
        {101, 0, false},    // past it, an empty use lets it go
        {800, 100, true},   // an eighth filled
        {800, 99, false},   // less than an eighth
        {800, 800, true},   // a use as large as the last
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, keepsStorage(c.capacity, c.used, bound)) << c.capacity << " " << c.used;
}
