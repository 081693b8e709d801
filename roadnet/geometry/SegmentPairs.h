#pragma once

#include <OgreVector.h>

#include <algorithm>
#include <cmath>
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
        boxes.push_back(Box{std::min(a.x, b.x) - margin, std::max(a.x, b.x) + margin,
                            std::min(a.y, b.y) - margin, std::max(a.y, b.y) + margin, Segment{a, b, index, group}});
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
        fileBoxes();
        for (size_t cell = 0; cell + 1 < first.size(); ++cell)
            for (std::uint32_t i = first[cell]; i < first[cell + 1]; ++i)
                for (std::uint32_t j = i + 1; j < first[cell + 1]; ++j)
                {
                    const Box& p = boxes[entries[i]];
                    const Box& q = boxes[entries[j]];
                    const Box& s = entries[i] < entries[j] ? p : q;
                    const Box& t = entries[i] < entries[j] ? q : p;
                    if (weighs(pairs, s, t) && startsIn(cell, s, t) && meet(s.segment, t.segment))
                        return true;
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
    };

    /// Up to this many segments are paired every one with every other.
    static constexpr size_t FEW = 24;
    /// Grid entries allowed per segment before the grid is made coarser.
    static constexpr size_t ENTRIES_PER_BOX = 8;

    static bool weighs(Pairs pairs, const Box& p, const Box& q)
    {
        return (pairs == ALL_PAIRS || p.segment.group != q.segment.group) && p.left <= q.right && q.left <= p.right
            && p.bottom <= q.top && q.bottom <= p.top;
    }

    size_t column(Ogre::Real x) const
    {
        const double c = std::floor((double(x) - low[0]) * perUnit[0]);
        return c > 0 ? std::min(size_t(c), columns - 1) : 0;
    }
    size_t row(Ogre::Real z) const
    {
        const double r = std::floor((double(z) - low[1]) * perUnit[1]);
        return r > 0 ? std::min(size_t(r), rows - 1) : 0;
    }

    /// Whether cell is where the overlap of the two boxes starts.
    bool startsIn(size_t cell, const Box& s, const Box& t) const
    {
        return cell == row(std::max(s.bottom, t.bottom)) * columns + column(std::max(s.left, t.left));
    }

    /// The grid entries of the boxes with columns x rows cells.
    size_t entriesWith(size_t wantedColumns, size_t wantedRows)
    {
        columns = wantedColumns;
        rows = wantedRows;
        perUnit[0] = high[0] > low[0] ? double(columns) / (high[0] - low[0]) : 0.0;
        perUnit[1] = high[1] > low[1] ? double(rows) / (high[1] - low[1]) : 0.0;
        size_t total = 0;
        for (const Box& box : boxes)
            total += (column(box.right) - column(box.left) + 1) * (row(box.top) - row(box.bottom) + 1);
        return total;
    }

    /// Files the boxes into a grid of about as many cells as boxes.
    void fileBoxes()
    {
        low[0] = low[1] = HUGE_VAL;
        high[0] = high[1] = -HUGE_VAL;
        for (const Box& box : boxes)
        {
            low[0] = std::min(low[0], double(box.left));
            low[1] = std::min(low[1], double(box.bottom));
            high[0] = std::max(high[0], double(box.right));
            high[1] = std::max(high[1], double(box.top));
        }
        const double width = std::max(high[0] - low[0], 1e-9);
        const double height = std::max(high[1] - low[1], 1e-9);
        const double side = std::sqrt(width * height / double(boxes.size()));
        size_t wantedColumns = size_t(std::min(double(boxes.size()), std::ceil(width / side)));
        size_t wantedRows = size_t(std::min(double(boxes.size()), std::ceil(height / side)));
        wantedColumns = std::max<size_t>(wantedColumns, 1);
        wantedRows = std::max<size_t>(wantedRows, 1);
        while (entriesWith(wantedColumns, wantedRows) > ENTRIES_PER_BOX * boxes.size()
               && (wantedColumns > 1 || wantedRows > 1))
        {
            wantedColumns = (wantedColumns + 1) / 2;
            wantedRows = (wantedRows + 1) / 2;
        }
        // Counted, then placed, cell by cell in the boxes' order.
        first.assign(columns * rows + 1, 0);
        forEachCell([&](size_t cell, std::uint32_t) { ++first[cell + 1]; });
        for (size_t cell = 0; cell + 1 < first.size(); ++cell)
            first[cell + 1] += first[cell];
        entries.resize(first.back());
        next.assign(first.begin(), first.end() - 1);
        forEachCell([&](size_t cell, std::uint32_t box) { entries[next[cell]++] = box; });
    }

    template <typename Visit>
    void forEachCell(Visit visit) const
    {
        for (std::uint32_t k = 0; k < boxes.size(); ++k)
        {
            const Box& box = boxes[k];
            for (size_t r = row(box.bottom); r <= row(box.top); ++r)
                for (size_t c = column(box.left); c <= column(box.right); ++c)
                    visit(r * columns + c, k);
        }
    }

    std::vector<Box> boxes;
    double low[2] = {0, 0};
    double high[2] = {0, 0};
    double perUnit[2] = {0, 0};
    size_t columns = 1;
    size_t rows = 1;
    /// Cell k's boxes are entries[first[k]] up to entries[first[k + 1]].
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> entries;
    std::vector<std::uint32_t> next;
};
