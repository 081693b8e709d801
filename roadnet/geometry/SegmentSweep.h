#pragma once

#include <OgreVector.h>

#include <algorithm>
#include <cstdint>
#include <vector>

/// Pairs of ground segments whose boxes meet, found by a sweep along x: the
/// segments are taken in the order of their boxes' left ends, and each is
/// paired with those still open at that end whose boxes meet its own in z.
/// A test of every segment against every other thus weighs only the pairs
/// that lie near each other, which keeps the soundness tests of long
/// outlines cheap. Each segment carries an index of the caller's choosing
/// and belongs to one of two groups; the caller's meet decides what a pair
/// means.
class SegmentSweep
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
        boxes.push_back(Box{std::min(a.x, b.x) - margin, std::max(a.x, b.x) + margin,
                            std::min(a.y, b.y) - margin, std::max(a.y, b.y) + margin, Segment{a, b, index, group}});
    }

    /// Calls meet(s, t) for the pairs of segments whose boxes meet, s the one
    /// whose box starts further left (of equal ones, the first group's, then
    /// the lower index), until meet returns true. Returns whether it did.
    template <typename Meet>
    bool findPair(Pairs pairs, Meet meet)
    {
        std::sort(boxes.begin(), boxes.end(), [](const Box& p, const Box& q) {
            return p.left < q.left || (p.left == q.left && p.order() < q.order());
        });
        open[FIRST].clear();
        open[SECOND].clear();
        for (const Box& box : boxes)
        {
            for (std::vector<const Box*>& list : open)
                list.erase(std::remove_if(list.begin(), list.end(), [&](const Box* o) { return o->right < box.left; }),
                           list.end());
            const Group other = box.segment.group == FIRST ? SECOND : FIRST;
            if (meetsOpen(box, open[other], meet) || (pairs == ALL_PAIRS && meetsOpen(box, open[box.segment.group], meet)))
                return true;
            open[box.segment.group].push_back(&box);
        }
        return false;
    }

private:
    struct Box
    {
        Ogre::Real left;
        Ogre::Real right;
        Ogre::Real bottom;
        Ogre::Real top;
        Segment segment;

        std::uint64_t order() const { return (std::uint64_t(segment.group) << 32) | segment.index; }
    };

    template <typename Meet>
    static bool meetsOpen(const Box& box, const std::vector<const Box*>& list, Meet& meet)
    {
        for (const Box* o : list)
            if (o->bottom <= box.top && box.bottom <= o->top && meet(o->segment, box.segment))
                return true;
        return false;
    }

    std::vector<Box> boxes;
    /// The boxes of each group whose right end the sweep has not passed yet.
    std::vector<const Box*> open[2];
};
