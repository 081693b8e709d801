#include "roadnet/cell/LotList.h"

#include "roadnet/memory/MemoryPages.h"

void LotList::clear()
{
    lendRoomBeyond(nodes, KEPT_CORNERS);
    lendRoomBeyond(starts, KEPT_CORNERS);
    nodes.clear();
    starts.assign(1, 0);
}

void LotList::add(const LotRing& ring)
{
    nodes.insert(nodes.end(), ring.getNodes(), ring.getNodes() + ring.getCount());
    starts.push_back(nodes.size());
}

void LotList::getPoints(size_t i, std::vector<Ogre::Vector3>& points) const
{
    LotRing::getPoints(getNodes(i), getCount(i), points);
}

void LotList::getRoadFacing(size_t i, std::vector<bool>& flags) const
{
    LotRing::getRoadFacing(getNodes(i), getCount(i), flags);
}
