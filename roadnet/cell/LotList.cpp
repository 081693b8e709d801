#include "roadnet/cell/LotList.h"

void LotList::clear()
{
    if (nodes.capacity() > KEPT_CORNERS)
        std::vector<LotRing::Node>().swap(nodes);
    else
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
