// The arena of the cells' building lists: where lists go, the one arena the
// cells share, and what of it is kept once they let go.
#include "roadnet/scene/GeometryArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
TEST(GeometryArenaTest, ListsLieSideBySideAndResetWritesTheNextOnesWhereTheFirstWere)
{
    // Chunks of 64 floats here, so the list of 100 below cannot fit in one.
    GeometryArena arena(64);
    float* first = arena.takeVertices(6);
    float* second = arena.takeVertices(10);
    EXPECT_EQ(first + 6, second);
    float* large = arena.takeVertices(100);
    EXPECT_NE(second + 10, large) << "a list larger than a chunk gets a chunk of its own";
    std::fill(large, large + 100, 1.0f);
    // After reset, the next list starts where the first list did.
    arena.reset();
    EXPECT_EQ(first, arena.takeVertices(6));
    Ogre::uint16* indices = arena.takeIndices(3);
    EXPECT_EQ(static_cast<void*>(first + 6), static_cast<void*>(indices)) << "a piece's indices follow its vertices";
    // Three 16-bit indices take 6 bytes; the next floats start 8 bytes on, at indices + 4, to stay
    // 4-byte aligned.
    EXPECT_EQ(static_cast<void*>(indices + 4), static_cast<void*>(arena.takeVertices(2)))
        << "after an odd count of indices, the next floats are aligned";
}

TEST(GeometryArenaTest, HoldersShareOneArenaAndTheNextHoldersWriteWhereTheFirstListWas)
{
    // While any holder lives, share hands out that same arena.
    std::shared_ptr<GeometryArena> first = GeometryArena::share();
    std::shared_ptr<GeometryArena> second = GeometryArena::share();
    ASSERT_EQ(first, second) << "every holder writes into the same chunks";
    float* list = first->takeVertices(1000);
    EXPECT_EQ(list + 1000, second->takeVertices(10)) << "the second holder's list follows the first's";
    std::fill(list, list + 1000, 2.0f);
    const GeometryArena* shared = first.get();
    first.reset();
    EXPECT_EQ(nullptr, GeometryArena::kept()) << "kept only once the last holder lets go";
    second.reset();
    EXPECT_EQ(shared, GeometryArena::kept());

    std::shared_ptr<GeometryArena> again = GeometryArena::share();
    EXPECT_EQ(shared, again.get());
    // Sharing again takes the arena out of kept.
    EXPECT_EQ(nullptr, GeometryArena::kept());
    float* next = again->takeVertices(1000);
    EXPECT_EQ(list, next) << "reset, so the first list is where it was";
    std::fill(next, next + 1000, 3.0f);
    EXPECT_TRUE(std::all_of(next, next + 1000, [](float v) { return v == 3.0f; }));
}

TEST(GeometryArenaTest, ChunksTheLastHoldersDidNotReachGoBackToTheSystem)
{
    // A chunk is HUGE_PAGE_BYTES here, not the 64 floats of the first test.
    const std::size_t chunkFloats = HUGE_PAGE_BYTES / sizeof(float);
    // Holders that take no list leave at most the first chunk kept.
    GeometryArena::share();
    {
        std::shared_ptr<GeometryArena> arena = GeometryArena::share();
        // Each list leaves too little of its chunk for the next.
        for (int k = 0; k < 3; ++k)
            arena->takeVertices(chunkFloats / 2 + 1);
        EXPECT_EQ(3 * HUGE_PAGE_BYTES, arena->heldBytes());
    }
    ASSERT_NE(nullptr, GeometryArena::kept());
    EXPECT_EQ(3 * HUGE_PAGE_BYTES, GeometryArena::kept()->heldBytes()) << "every chunk reached is kept";
    {
        std::shared_ptr<GeometryArena> arena = GeometryArena::share();
        arena->takeVertices(chunkFloats / 2 + 1);
        arena->takeVertices(chunkFloats / 2 + 1);
    }
    // Only two chunks were reached this time, so the third went back.
    EXPECT_EQ(2 * HUGE_PAGE_BYTES, GeometryArena::kept()->heldBytes());
    GeometryArena::share()->takeVertices(10);
    // The temporary holder is released at the end of this statement, leaving the one chunk it
    // reached.
    EXPECT_EQ(HUGE_PAGE_BYTES, GeometryArena::kept()->heldBytes());
    GeometryArena::share();
    EXPECT_EQ(HUGE_PAGE_BYTES, GeometryArena::kept()->heldBytes()) << "holders that took no list keep the first chunk";
}
} // namespace
