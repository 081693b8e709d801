/*
 * Checks that a lot list returns each added ring's corners and road-facing flags by index, keeps
 * an empty ring as a lot of its own, and empties on clear. It also checks that the list stays
 * usable after a ring larger than KEPT_CORNERS, whatever size of block follows.
 */
#include "roadnet/cell/LotList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Ogre::Vector3;

TEST(LotList, KeepsEachLotsCornersAndFlagsInOrderThroughClears)
{
    const std::vector<Vector3> triangle = {Vector3(0, 1, 0), Vector3(4, 1, 0), Vector3(0, 1, 3)};
    const std::vector<Vector3> square = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 1),
                                         Vector3(0, 0, 1)};
    // Flags per corner, where the triangle uses a single flag for every corner.
    const std::vector<bool> squareFlags = {true, false, false, true};
    LotList lots;
    EXPECT_EQ(0u, lots.size());
    lots.add(LotRing(square, false));
    lots.clear();
    EXPECT_EQ(0u, lots.size());

    lots.add(LotRing(triangle, true));
    // An empty ring still takes index 1 and shifts the square to index 2.
    lots.add(LotRing(std::vector<Vector3>(), true));
    lots.add(LotRing(square, squareFlags));
    ASSERT_EQ(3u, lots.size());
    // Sized 9 on purpose: the equality checks below pass only if the getters resize their outputs
    // to the ring's count.
    std::vector<Vector3> points(9);
    std::vector<bool> flags(9);
    lots.getPoints(0, points);
    lots.getRoadFacing(0, flags);
    EXPECT_EQ(triangle, points);
    EXPECT_EQ(std::vector<bool>(3, true), flags);
    EXPECT_EQ(0u, lots.getCount(1));
    lots.getPoints(1, points);
    EXPECT_TRUE(points.empty());
    lots.getPoints(2, points);
    lots.getRoadFacing(2, flags);
    EXPECT_EQ(square, points);
    EXPECT_EQ(squareFlags, flags);
    EXPECT_EQ(4u, lots.getCount(2));
    EXPECT_EQ(square[1], lots.getNodes(2)[1].point);
}

TEST(LotList, ClearAfterAHugeBlockStillServesTheNext)
{
    // More corners than are always kept: the storage stays for the small
    // block after the huge one, goes after the small one, and the list works
    // on throughout, for a small block or a huge one.
    LotList lots;
    // One corner past KEPT_CORNERS.
    const std::vector<Vector3> ring(LotList::KEPT_CORNERS + 1, Vector3(1, 2, 3));
    lots.add(LotRing(ring, true));
    EXPECT_EQ(LotList::KEPT_CORNERS + 1, lots.getCount(0));
    lots.clear();
    EXPECT_EQ(0u, lots.size());
    lots.add(LotRing(std::vector<Vector3>(3, Vector3(5, 0, 5)), false));
    ASSERT_EQ(1u, lots.size());
    EXPECT_EQ(Vector3(5, 0, 5), lots.getNodes(0)[2].point);

    lots.clear();
    // A single false flag must reach every corner of the huge ring.
    lots.add(LotRing(std::vector<Vector3>(LotList::KEPT_CORNERS + 1, Vector3(7, 8, 9)), false));
    ASSERT_EQ(1u, lots.size());
    const LotRing::Node* corners = lots.getNodes(0);
    EXPECT_TRUE(std::all_of(corners, corners + lots.getCount(0), [](const LotRing::Node& corner) {
        return corner.point == Vector3(7, 8, 9) && !corner.roadFacing;
    }));
}
