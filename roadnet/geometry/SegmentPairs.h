#pragma once

#include "roadnet/geometry/BoxGrid.h"

#include <OgreVector.h>

#include <algorithm>
#include <cstdint>
#include <vector>

/// Pairs of ground segments whose boxes meet: few segments are paired
/// every one with every other; many are filed in a uniform grid of about as
/// many cells, and only segments sharing a cell are paired, each pair in the
/// one cell where the overlap of their boxes starts. A test of every segment
/// against every other thus weighs only the pairs that lie near each other,
/// which keeps the soundness tests of long outlines cheap. Each segment
/// carries an index of the caller's choosing and belongs to one of two
/// groups; the caller's meet decides what a pair means.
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
    template <typename Meet>
    bool findPair(Pairs pairs, Meet meet)
    {
        if (boxes.size() <= FEW)
        {
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    if (weighs(pairs, boxes[i], boxes[j]) && meet(boxes[i].segment, boxes[j].segment))
                        return true;
            return false;
        }
        grid.file(boxes.size(), [&](size_t k) { return boxes[k].box; });
        for (size_t cell = 0; cell < grid.cellCount(); ++cell)
            for (const std::uint32_t* i = grid.cellBegin(cell); i != grid.cellEnd(cell); ++i)
                for (const std::uint32_t* j = i + 1; j != grid.cellEnd(cell); ++j)
                {
                    const Box& s = boxes[std::min(*i, *j)];
                    const Box& t = boxes[std::max(*i, *j)];
                    if (weighs(pairs, s, t) && startsIn(cell, s, t) && meet(s.segment, t.segment))
                        return true;
                }
        return false;
    }

private:
    struct Box
    {
        BoxGrid::Box box;
        Segment segment;
    };

    /// Up to this many segments are paired every one with every other.
    static constexpr size_t FEW = 24;

    static bool weighs(Pairs pairs, const Box& p, const Box& q)
    {
        return (pairs == ALL_PAIRS || p.segment.group != q.segment.group) && p.box.left <= q.box.right
            && q.box.left <= p.box.right && p.box.bottom <= q.box.top && q.box.bottom <= p.box.top;
    }

    /// Whether cell is where the overlap of the two boxes starts.
    bool startsIn(size_t cell, const Box& s, const Box& t) const
    {
        return cell == grid.cellOf(std::max(s.box.left, t.box.left), std::max(s.box.bottom, t.box.bottom));
    }

    std::vector<Box> boxes;
    BoxGrid grid;
};
