#pragma once

#include <OgreVector.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

/// A uniform grid over boxes on the ground (x, z) that lists, for every
/// cell, the boxes meeting it in the order they were given. It has about as
/// many cells as boxes, fewer while the boxes would take more than
/// ENTRIES_PER_BOX entries each (long ones spanning many cells).
class BoxGrid
{
public:
    struct Box
    {
        Ogre::Real left;
        Ogre::Real right;
        Ogre::Real bottom;
        Ogre::Real top;
    };

    static constexpr size_t ENTRIES_PER_BOX = 8;

    /// Files count boxes, boxOf(k) giving box k; every value must be finite.
    template <typename BoxOf>
    void file(size_t count, BoxOf boxOf)
    {
        low[0] = low[1] = HUGE_VAL;
        high[0] = high[1] = -HUGE_VAL;
        for (size_t k = 0; k < count; ++k)
        {
            const Box box = boxOf(k);
            low[0] = std::min(low[0], double(box.left));
            low[1] = std::min(low[1], double(box.bottom));
            high[0] = std::max(high[0], double(box.right));
            high[1] = std::max(high[1], double(box.top));
        }
        const double width = std::max(high[0] - low[0], 1e-9);
        const double height = std::max(high[1] - low[1], 1e-9);
        const double side = std::sqrt(width * height / double(std::max<size_t>(count, 1)));
        size_t wantedColumns = std::max<size_t>(1, size_t(std::min(double(count), std::ceil(width / side))));
        size_t wantedRows = std::max<size_t>(1, size_t(std::min(double(count), std::ceil(height / side))));
        while (entriesWith(wantedColumns, wantedRows, count, boxOf) > ENTRIES_PER_BOX * count
               && (wantedColumns > 1 || wantedRows > 1))
        {
            wantedColumns = (wantedColumns + 1) / 2;
            wantedRows = (wantedRows + 1) / 2;
        }
        // Counted, then placed, cell by cell in the boxes' order.
        first.assign(columns * rows + 1, 0);
        forEachCell([&](size_t cell, std::uint32_t) { ++first[cell + 1]; });
        for (size_t cell = 0; cell < columns * rows; ++cell)
            first[cell + 1] += first[cell];
        entries.resize(first.back());
        next.assign(first.begin(), first.end() - 1);
        forEachCell([&](size_t cell, std::uint32_t k) { entries[next[cell]++] = k; });
    }

    size_t getColumns() const { return columns; }
    size_t getRows() const { return rows; }
    size_t cellCount() const { return columns * rows; }
    /// The column and row of a ground point, the outer ones for points
    /// beyond the grid.
    size_t column(Ogre::Real x) const { return place(x, 0, columns); }
    size_t row(Ogre::Real z) const { return place(z, 1, rows); }
    /// The cell where the overlap of the boxes i and j starts, the cell of
    /// its lower left corner: both are filed in it when they meet.
    size_t overlapStart(std::uint32_t i, std::uint32_t j) const
    {
        return std::max(spans[i].bottom, spans[j].bottom) * columns + std::max(spans[i].left, spans[j].left);
    }
    /// The boxes of a cell: entries from cellBegin to cellEnd.
    const std::uint32_t* cellBegin(size_t cell) const { return entries.data() + first[cell]; }
    const std::uint32_t* cellEnd(size_t cell) const { return entries.data() + first[cell + 1]; }
    /// Whether p lies in the grid's box (its ends included).
    bool covers(const Ogre::Vector2& p) const
    {
        return p.x >= low[0] && p.x <= high[0] && p.y >= low[1] && p.y <= high[1];
    }
    /// The point of cell (c, r) the given shares of its sides in.
    Ogre::Vector2 pointIn(size_t c, size_t r, double shareX, double shareZ) const
    {
        return Ogre::Vector2(Ogre::Real(low[0] + (double(c) + shareX) * (high[0] - low[0]) / double(columns)),
                             Ogre::Real(low[1] + (double(r) + shareZ) * (high[1] - low[1]) / double(rows)));
    }

private:
    size_t place(Ogre::Real v, int axis, size_t cells) const
    {
        // Truncation is the floor of a positive place.
        const double k = (double(v) - low[axis]) * perUnit[axis];
        if (!(k > 0))
            return 0;
        return k < double(cells) ? size_t(k) : cells - 1;
    }

    /// Sets the grid's size and every box's span in it; returns how many
    /// entries the boxes take.
    template <typename BoxOf>
    size_t entriesWith(size_t wantedColumns, size_t wantedRows, size_t count, BoxOf& boxOf)
    {
        columns = wantedColumns;
        rows = wantedRows;
        perUnit[0] = high[0] > low[0] ? double(columns) / (high[0] - low[0]) : 0.0;
        perUnit[1] = high[1] > low[1] ? double(rows) / (high[1] - low[1]) : 0.0;
        spans.resize(count);
        size_t total = 0;
        for (size_t k = 0; k < count; ++k)
        {
            const Box box = boxOf(k);
            Span& span = spans[k];
            span = Span{std::uint32_t(column(box.left)), std::uint32_t(column(box.right)),
                        std::uint32_t(row(box.bottom)), std::uint32_t(row(box.top))};
            total += size_t(span.right - span.left + 1) * (span.top - span.bottom + 1);
        }
        return total;
    }

    template <typename Visit>
    void forEachCell(Visit visit) const
    {
        for (std::uint32_t k = 0; k < spans.size(); ++k)
            for (size_t r = spans[k].bottom; r <= spans[k].top; ++r)
                for (size_t c = spans[k].left; c <= spans[k].right; ++c)
                    visit(r * columns + c, k);
    }

    /// The columns and rows a box's cells run through.
    struct Span
    {
        std::uint32_t left;
        std::uint32_t right;
        std::uint32_t bottom;
        std::uint32_t top;
    };

    double low[2] = {0, 0};
    double high[2] = {0, 0};
    double perUnit[2] = {0, 0};
    size_t columns = 1;
    size_t rows = 1;
    std::vector<Span> spans;
    /// Cell k's boxes are entries[first[k]] up to entries[first[k + 1]].
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> entries;
    std::vector<std::uint32_t> next;
};
