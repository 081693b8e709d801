#pragma once

#include "roadnet/cell/LotRing.h"

#include <vector>

/// The lots of a block's subdivision, their corners side by side in one list
/// in the order the lots were finished. clear() keeps the storage for the
/// next block, beyond a bound only while the blocks fill an eighth of it
/// (keepsStorage): a cell made again writes its huge block into the pages
/// the last one touched, and a rare block of very many lots does not hold
/// its memory past the next much smaller one.
class LotList
{
public:
    /// Storage for this many corners (or lots) always stays through clear().
    static constexpr size_t KEPT_CORNERS = 16384;

    /// Forgets every lot.
    void clear();
    /// Adds ring's corners as the next lot.
    void add(const LotRing& ring);

    size_t size() const { return starts.size() - 1; }
    /// Lot i's corners from its head, getCount(i) of them.
    const LotRing::Node* getNodes(size_t i) const { return nodes.data() + starts[i]; }
    unsigned getCount(size_t i) const { return unsigned(starts[i + 1] - starts[i]); }
    /// Lot i's corners into points, in place of what it held.
    void getPoints(size_t i, std::vector<Ogre::Vector3>& points) const;
    /// Lot i's edge flags into flags, in place of what it held.
    void getRoadFacing(size_t i, std::vector<bool>& flags) const;

private:
    std::vector<LotRing::Node> nodes;
    /// Lot i's corners are nodes[starts[i]] to nodes[starts[i + 1] - 1].
    std::vector<size_t> starts{0};
};
