#include "roadnet/cell/LotQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

using Ogre::Vector3;

namespace
{
/// A ring of n corners whose first corner's x is id, to tell rings apart.
LotRing tagged(int id, size_t n = 3)
{
    std::vector<Vector3> points(n, Vector3(0, 0, 0));
    points[0].x = Ogre::Real(id);
    return LotRing(points, true);
}

int idOf(const LotRing& ring)
{
    return int(ring.getNodes()[0].point.x);
}
} // namespace

TEST(LotQueue, KeepsOrderAndRetriesThroughGrowthAndRequeues)
{
    // The queue against a plain deque of (id, retries), through pushes that
    // make it grow while its front is in the middle of its slots, and moves
    // of the front to the back.
    LotQueue queue;
    std::deque<std::pair<int, unsigned>> expected;
    int next = 0;
    for (int step = 0; step < 400; ++step)
    {
        if (step % 7 == 3 && !queue.empty())
        {
            queue.requeueFront();
            expected.push_back({expected.front().first, expected.front().second + 1});
            expected.pop_front();
        }
        else if (step % 3 == 2 && !queue.empty())
        {
            ASSERT_EQ(expected.front().first, idOf(queue.front())) << step;
            ASSERT_EQ(expected.front().second, queue.frontRetries()) << step;
            queue.pop();
            expected.pop_front();
        }
        else
        {
            const unsigned retries = unsigned(step % 5);
            queue.push(retries) = tagged(next, 3 + size_t(next % 4));
            expected.push_back({next++, retries});
        }
    }
    while (!expected.empty())
    {
        ASSERT_FALSE(queue.empty());
        EXPECT_EQ(expected.front().first, idOf(queue.front()));
        EXPECT_EQ(3 + unsigned(expected.front().first % 4), queue.front().getCount());
        EXPECT_EQ(expected.front().second, queue.frontRetries());
        queue.pop();
        expected.pop_front();
    }
    EXPECT_TRUE(queue.empty());
}

TEST(LotQueue, RequeueOfTheOnlyRingAndClearKeepTheQueueSound)
{
    LotQueue queue;
    queue.push(0) = tagged(5);
    queue.requeueFront();
    queue.requeueFront();
    EXPECT_EQ(5, idOf(queue.front()));
    EXPECT_EQ(2u, queue.frontRetries());

    // A full queue (its first growth gives 16 slots) moves its front to the
    // back in place.
    queue.clear();
    EXPECT_TRUE(queue.empty());
    for (int id = 0; id < 16; ++id)
        queue.push(0) = tagged(id);
    queue.requeueFront();
    for (int id = 1; id < 16; ++id)
    {
        EXPECT_EQ(id, idOf(queue.front()));
        queue.pop();
    }
    EXPECT_EQ(0, idOf(queue.front()));
    EXPECT_EQ(1u, queue.frontRetries());
    queue.pop();
    EXPECT_TRUE(queue.empty());
}
