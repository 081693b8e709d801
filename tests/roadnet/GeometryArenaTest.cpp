// The arena of a cell's building lists: where lists go, and arenas kept from
// one update to the next.
#include "roadnet/scene/GeometryArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
TEST(GeometryArenaTest, ListsLieSideBySideAndResetWritesTheNextOnesWhereTheFirstWere)
{
    GeometryArena arena(64);
    float* first = arena.takeVertices(6);
    float* second = arena.takeVertices(10);
    EXPECT_EQ(first + 6, second);
    float* large = arena.takeVertices(100);
    EXPECT_NE(second + 10, large) << "a list larger than a chunk gets a chunk of its own";
    std::fill(large, large + 100, 1.0f);
    arena.reset();
    EXPECT_EQ(first, arena.takeVertices(6));
    Ogre::uint16* indices = arena.takeIndices(3);
    EXPECT_EQ(static_cast<void*>(first + 6), static_cast<void*>(indices)) << "a piece's indices follow its vertices";
    EXPECT_EQ(static_cast<void*>(indices + 4), static_cast<void*>(arena.takeVertices(2)))
        << "after an odd count of indices, the next floats are aligned";
}

TEST(GeometryArenaTest, EveryArenaGivenBackIsKeptAndItsPagesServeAgain)
{
    std::unique_ptr<GeometryArena> a = GeometryArena::acquire();
    std::unique_ptr<GeometryArena> b = GeometryArena::acquire();
    const GeometryArena* keptA = a.get();
    const GeometryArena* keptB = b.get();
    float* listOfA = a->takeVertices(1000);
    std::fill(listOfA, listOfA + 1000, 2.0f);
    GeometryArena::release(std::move(a));
    GeometryArena::release(std::move(b));

    std::unique_ptr<GeometryArena> again = GeometryArena::acquire();
    EXPECT_EQ(keptB, again.get());
    std::unique_ptr<GeometryArena> andAgain = GeometryArena::acquire();
    EXPECT_EQ(keptA, andAgain.get());
    float* list = andAgain->takeVertices(1000);
    EXPECT_EQ(listOfA, list) << "reset, so the first list is where it was";
    std::fill(list, list + 1000, 3.0f);
    EXPECT_TRUE(std::all_of(list, list + 1000, [](float v) { return v == 3.0f; }));
    GeometryArena::release(std::move(again));
    GeometryArena::release(std::move(andAgain));
}
} // namespace
