#include "roadnet/cell/LotQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using Ogre::Vector3;

namespace
{
/// A queued ring as expected: its id, corners and retries.
struct Expected
{
    int id;
    unsigned count;
    unsigned retries;
};

/// Corner k of the ring id: x = id, z = k; edge k fronts a road when k is odd.
LotRing::Node corner(int id, unsigned k)
{
    return {Vector3(Ogre::Real(id), 0, Ogre::Real(k)), k % 2 == 1};
}

LotRing tagged(int id, unsigned count)
{
    std::vector<Vector3> points;
    std::vector<bool> flags;
    for (unsigned k = 0; k < count; ++k)
    {
        points.push_back(corner(id, k).point);
        flags.push_back(corner(id, k).roadFacing);
    }
    return LotRing(points, flags);
}

void expectFront(const LotQueue& queue, const Expected& expected, int step)
{
    ASSERT_FALSE(queue.empty()) << step;
    ASSERT_EQ(expected.count, queue.frontCount()) << step;
    EXPECT_EQ(expected.retries, queue.frontRetries()) << step;
    for (unsigned k = 0; k < expected.count; ++k)
    {
        EXPECT_EQ(corner(expected.id, k).point, queue.frontCorners()[k].point) << step;
        EXPECT_EQ(corner(expected.id, k).roadFacing, queue.frontCorners()[k].roadFacing) << step;
    }
}
} // namespace

TEST(LotQueue, KeepsOrderCornersAndRetriesAsItComesRoundAndGrows)
{
    // The queue against a plain deque, through rings of many sizes (some too
    // large for the room after the back, some making the storage grow while
    // the queue has come round), pushes that are written but dropped, and
    // fronts taken off and queued again.
    LotQueue queue;
    std::deque<Expected> expected;
    int next = 0;
    for (int step = 0; step < 3000; ++step)
    {
        const unsigned count = unsigned((step * 37) % 61) + (step % 500 == 250 ? 900 : 0);
        if (step % 11 == 4 && !queue.empty())
        {
            expectFront(queue, expected.front(), step);
            const LotRing front = tagged(expected.front().id, queue.frontCount());
            queue.pop();
            queue.push(front, expected.front().retries + 1);
            expected.push_back({expected.front().id, expected.front().count,
                                expected.front().retries + 1});
            expected.pop_front();
        }
        else if (step % 3 == 1 && !queue.empty())
        {
            expectFront(queue, expected.front(), step);
            queue.pop();
            expected.pop_front();
        }
        else if (step % 7 == 5)
        {
            // Written, never ended: not queued.
            LotRing::Node* out = queue.startPush(count);
            for (unsigned k = 0; k < count; ++k)
                out[k] = corner(-1, k);
        }
        else
        {
            LotRing::Node* out = queue.startPush(count);
            for (unsigned k = 0; k < count; ++k)
                out[k] = corner(next, k);
            queue.endPush(unsigned(step % 5));
            expected.push_back({next++, count, unsigned(step % 5)});
        }
        ASSERT_EQ(expected.empty(), queue.empty()) << step;
    }
    while (!expected.empty())
    {
        expectFront(queue, expected.front(), -1);
        queue.pop();
        expected.pop_front();
    }
    EXPECT_TRUE(queue.empty());
}

TEST(LotQueue, ClearAfterAHugeBlockStillServesTheNext)
{
    LotQueue queue;
    queue.push(tagged(1, unsigned(LotQueue::KEPT_CORNERS) + 1), 3);
    queue.push(tagged(2, 0), 0);
    expectFront(queue, {1, unsigned(LotQueue::KEPT_CORNERS) + 1, 3}, 0);
    queue.clear();
    EXPECT_TRUE(queue.empty());

    queue.push(tagged(5, 4), 2);
    queue.push(tagged(6, 3), 0);
    expectFront(queue, {5, 4, 2}, 1);
    queue.pop();
    expectFront(queue, {6, 3, 0}, 2);
    queue.pop();
    EXPECT_TRUE(queue.empty());

    // Storage the small block let go of serves a huge block again.
    queue.clear();
    queue.push(tagged(7, unsigned(LotQueue::KEPT_CORNERS) + 1), 1);
    expectFront(queue, {7, unsigned(LotQueue::KEPT_CORNERS) + 1, 1}, 0);
}
