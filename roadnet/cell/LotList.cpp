/*
 * Keeps a block's finished lots in one flat list: add appends a ring's corners and records where
 * the next lot begins, and the getters read lot i back through those starts.
 */
#include "roadnet/cell/LotList.h"

#include "roadnet/memory/KeepsStorage.h"

void LotList::clear()
{
    if (!keepsStorage(nodes.capacity(), nodes.size(), KEPT_CORNERS))
        std::vector<LotRing::Node>().swap(nodes);
    if (!keepsStorage(starts.capacity(), starts.size(), KEPT_CORNERS))
        std::vector<size_t>().swap(starts);
    nodes.clear();
    // The leading 0 keeps starts one longer than the lots, so size() is 0 and lot 0 begins at node
    // 0.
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
