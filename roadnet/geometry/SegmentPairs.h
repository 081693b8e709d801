#pragma once

#include "roadnet/geometry/BoxGrid.h"
#include "roadnet/geometry/Float4.h"

#include <OgreVector.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <xmmintrin.h>

/// Pairs of ground segments whose boxes meet: a few hundred segments are
/// paired every one with every other, each box tested against four at once;
/// more are filed in a uniform grid of about as many cells (a sweep would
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

    /// The boxes' sides and groups, each in a list of its own, and four more
    /// boxes that meet none after them: one box is weighed against four at
    /// once.
    struct Sides
    {
        std::vector<float> left;
        std::vector<float> right;
        std::vector<float> bottom;
        std::vector<float> top;
        std::vector<std::int32_t> group;
    };

    /// Up to this many segments are paired every one with every other; more
    /// are filed in the grid.
    static constexpr size_t FEW = 256;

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

    // The searches hold the members' storage apart, which their loops would
    // otherwise read anew at every step.

    /// Fills sides from the boxes.
    void fillSides()
    {
        const float far = std::numeric_limits<float>::infinity();
        for (std::vector<float>* list : {&sides.left, &sides.right, &sides.bottom, &sides.top})
            list->clear();
        sides.group.clear();
        for (const Box& box : boxes)
        {
            sides.left.push_back(box.box.left);
            sides.right.push_back(box.box.right);
            sides.bottom.push_back(box.box.bottom);
            sides.top.push_back(box.box.top);
            sides.group.push_back(std::int32_t(box.segment.group));
        }
        for (int k = 0; k < 4; ++k)
        {
            sides.left.push_back(far);
            sides.right.push_back(-far);
            sides.bottom.push_back(far);
            sides.top.push_back(-far);
            sides.group.push_back(-1);
        }
    }

    template <typename Meet>
    bool findEveryPair(Pairs pairs, Meet& meet)
    {
        fillSides();
        const Box* const all = boxes.data();
        const size_t count = boxes.size();
        for (size_t i = 0; i + 1 < count; ++i)
        {
            const BoxGrid::Box& box = all[i].box;
            const Float4 left = splat4(box.left);
            const Float4 right = splat4(box.right);
            const Float4 bottom = splat4(box.bottom);
            const Float4 top = splat4(box.top);
            const std::int32_t g = std::int32_t(all[i].segment.group);
            const Mask4 group = {g, g, g, g};
            for (size_t j = i + 1; j < count; j += 4)
            {
                Mask4 weighed = (left <= load4(&sides.right[j])) & (load4(&sides.left[j]) <= right)
                    & (bottom <= load4(&sides.top[j])) & (load4(&sides.bottom[j]) <= top);
                if (pairs == ACROSS_GROUPS)
                {
                    Mask4 others;
                    std::memcpy(&others, &sides.group[j], sizeof others);
                    weighed &= others != group;
                }
                for (int lanes = _mm_movemask_ps(__m128(weighed)); lanes != 0; lanes &= lanes - 1)
                    if (meet(all[i].segment, all[j + size_t(__builtin_ctz(unsigned(lanes)))].segment))
                        return true;
            }
        }
        return false;
    }

    template <typename Meet>
    bool findFiledPair(Meet& meet)
    {
        grid.file(boxes.size(), [&](size_t k) { return boxes[k].box; });
        const Box* const all = boxes.data();
        for (size_t cell = 0; cell < grid.cellCount(); ++cell)
        {
            const std::uint32_t* const end = grid.cellEnd(cell);
            for (const std::uint32_t* i = grid.cellBegin(cell); i != end; ++i)
                for (const std::uint32_t* j = i + 1; j != end; ++j)
                    // Each pair once: in the cell where the overlap of their boxes starts.
                    if (meets(all[*i].box, all[*j].box) && grid.overlapStart(*i, *j) == cell
                        && meetInOrder(*i, *j, meet))
                        return true;
        }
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
        const Box* const all = boxes.data();
        const std::uint32_t* const filedBoxes = filed.data();
        std::uint32_t* const seen = seenBy.data();
        for (std::uint32_t i = 0; i < boxes.size(); ++i)
        {
            if (all[i].segment.group != FIRST)
                continue;
            const BoxGrid::Box box = all[i].box;
            for (size_t r = grid.row(box.bottom); r <= grid.row(box.top); ++r)
                for (size_t c = grid.column(box.left); c <= grid.column(box.right); ++c)
                {
                    const size_t cell = r * grid.getColumns() + c;
                    const std::uint32_t* const end = grid.cellEnd(cell);
                    for (const std::uint32_t* k = grid.cellBegin(cell); k != end; ++k)
                    {
                        if (seen[*k] == i)
                            continue;
                        seen[*k] = i;
                        if (meets(box, all[filedBoxes[*k]].box) && meetInOrder(i, filedBoxes[*k], meet))
                            return true;
                    }
                }
        }
        return false;
    }

    std::vector<Box> boxes;
    Sides sides;
    /// The boxes of the second group, as the grid numbers them, when it
    /// files only those.
    std::vector<std::uint32_t> filed;
    std::vector<std::uint32_t> seenBy;
    BoxGrid grid;
};
