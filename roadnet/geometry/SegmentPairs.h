#pragma once

#include "roadnet/geometry/BoxGrid.h"

#include <OgreVector.h>

#include <algorithm>
#include <cstdint>
#include <vector>

/// Pairs of ground segments whose boxes meet: few segments are paired
/// every one with every other; some more are swept in the order of their
/// boxes' left sides, each paired with those that start before it ends;
/// many are filed in a uniform grid of about as many cells (a sweep would
/// weigh every segment open across a long tree-like outline). Every pair
/// of a grid shares a cell and is weighed in the one cell where the overlap
/// of their boxes starts; across groups, only the second group is filed and
/// each segment of the first looks up the cells its box meets. A test of
/// every segment against every other thus weighs only the pairs that lie
/// near each other, which keeps the soundness tests of long outlines cheap.
/// Each segment carries an index of the caller's choosing and belongs to
/// one of two groups; the caller's meet decides what a pair means.
class SegmentPairs
{
public:
    enum Group : std::uint32_t
    {
        FIRST = 0,
        SECOND = 1
    };

    /// Which pairs findPair weighs.
    enum Pairs
    {
        /// Every pair of segments.
        ALL_PAIRS,
        /// Only a segment of one group with a segment of the other.
        ACROSS_GROUPS
    };

    struct Segment
    {
        Ogre::Vector2 a;
        Ogre::Vector2 b;
        std::uint32_t index;
        Group group;
    };

    /// Forgets every segment; the storage is kept for the next set.
    void clear() { boxes.clear(); }
    /// Adds the segment from a to b, its box grown by margin on every side.
    /// Both ends must be finite.
    void add(const Ogre::Vector2& a, const Ogre::Vector2& b, std::uint32_t index, Group group,
             Ogre::Real margin = 0)
    {
        boxes.push_back(Box{{std::min(a.x, b.x) - margin, std::max(a.x, b.x) + margin, std::min(a.y, b.y) - margin,
                             std::max(a.y, b.y) + margin},
                            Segment{a, b, index, group}});
    }

    /// Calls meet(s, t) for the pairs of segments whose boxes meet (s the
    /// one added first), until meet returns true. Returns whether it did.
    /// The order of the calls is the search's own.
    template <typename Meet>
    bool findPair(Pairs pairs, Meet meet)
    {
        if (boxes.size() <= FEW)
            return findEveryPair(pairs, meet);
        if (boxes.size() <= SWEPT)
            return findSweptPair(pairs, meet);
        if (pairs == ACROSS_GROUPS)
            return findPairAcross(meet);
        return findFiledPair(meet);
    }

private:
    struct Box
    {
        BoxGrid::Box box;
        Segment segment;
    };

    /// A box's side to side extent, as the sweep orders them.
    struct Span
    {
        Ogre::Real left;
        Ogre::Real right;
        std::uint32_t index;
    };

    /// Up to this many segments are paired every one with every other.
    static constexpr size_t FEW = 24;
    /// Up to this many segments are swept; more are filed in the grid.
    static constexpr size_t SWEPT = 256;

    static bool weighs(Pairs pairs, const Box& p, const Box& q)
    {
        return (pairs == ALL_PAIRS || p.segment.group != q.segment.group) && meets(p.box, q.box);
    }

    static bool meets(const BoxGrid::Box& p, const BoxGrid::Box& q)
    {
        return p.left <= q.right && q.left <= p.right && p.bottom <= q.top && q.bottom <= p.top;
    }

    /// meet(s, t) for the boxes i and j, s the one added first.
    template <typename Meet>
    bool meetInOrder(std::uint32_t i, std::uint32_t j, Meet& meet) const
    {
        return meet(boxes[std::min(i, j)].segment, boxes[std::max(i, j)].segment);
    }

    template <typename Meet>
    bool findEveryPair(Pairs pairs, Meet& meet) const
    {
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (weighs(pairs, boxes[i], boxes[j]) && meet(boxes[i].segment, boxes[j].segment))
                    return true;
        return false;
    }

    template <typename Meet>
    bool findSweptPair(Pairs pairs, Meet& meet)
    {
        order.clear();
        for (std::uint32_t k = 0; k < boxes.size(); ++k)
            order.push_back({boxes[k].box.left, boxes[k].box.right, k});
        std::sort(order.begin(), order.end(), [](const Span& p, const Span& q) {
            return p.left < q.left || (p.left == q.left && p.index < q.index);
        });
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = i + 1; j < order.size() && order[j].left <= order[i].right; ++j)
                if (weighs(pairs, boxes[order[i].index], boxes[order[j].index])
                    && meetInOrder(order[i].index, order[j].index, meet))
                    return true;
        return false;
    }

    template <typename Meet>
    bool findFiledPair(Meet& meet)
    {
        grid.file(boxes.size(), [&](size_t k) { return boxes[k].box; });
        for (size_t cell = 0; cell < grid.cellCount(); ++cell)
            for (const std::uint32_t* i = grid.cellBegin(cell); i != grid.cellEnd(cell); ++i)
                for (const std::uint32_t* j = i + 1; j != grid.cellEnd(cell); ++j)
                    // Each pair once: in the cell where the overlap of their boxes starts.
                    if (meets(boxes[*i].box, boxes[*j].box) && grid.overlapStart(*i, *j) == cell
                        && meetInOrder(*i, *j, meet))
                        return true;
        return false;
    }

    template <typename Meet>
    bool findPairAcross(Meet& meet)
    {
        filed.clear();
        for (std::uint32_t k = 0; k < boxes.size(); ++k)
            if (boxes[k].segment.group == SECOND)
                filed.push_back(k);
        grid.file(filed.size(), [&](size_t k) { return boxes[filed[k]].box; });
        // The last segment of the first group each filed one was weighed with.
        seenBy.assign(filed.size(), std::uint32_t(-1));
        for (std::uint32_t i = 0; i < boxes.size(); ++i)
        {
            if (boxes[i].segment.group != FIRST)
                continue;
            const BoxGrid::Box& box = boxes[i].box;
            for (size_t r = grid.row(box.bottom); r <= grid.row(box.top); ++r)
                for (size_t c = grid.column(box.left); c <= grid.column(box.right); ++c)
                {
                    const size_t cell = r * grid.getColumns() + c;
                    for (const std::uint32_t* k = grid.cellBegin(cell); k != grid.cellEnd(cell); ++k)
                    {
                        if (seenBy[*k] == i)
                            continue;
                        seenBy[*k] = i;
                        if (meets(box, boxes[filed[*k]].box) && meetInOrder(i, filed[*k], meet))
                            return true;
                    }
                }
        }
        return false;
    }

    std::vector<Box> boxes;
    /// The boxes in the sweep's order.
    std::vector<Span> order;
    /// The boxes of the second group, as the grid numbers them, when it
    /// files only those.
    std::vector<std::uint32_t> filed;
    std::vector<std::uint32_t> seenBy;
    BoxGrid grid;
};
