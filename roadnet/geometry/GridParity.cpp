#include "roadnet/geometry/GridParity.h"

#include "roadnet/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Grid entries allowed per edge before the grid is made coarser.
constexpr size_t entriesPerEdge = 8;
/// Where in its cell a cell's centre lies, as shares of the cell's sides.
constexpr double centreShare[2] = {0.4142135, 0.5772157};

/// The side of the line a-b that p lies on: true strictly to its left.
bool leftOf(const Ogre::Vector2& a, const Ogre::Vector2& b, const Ogre::Vector2& p)
{
    return (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x) > 0;
}

/// Whether the segment c-p crosses the edge a-b, a point on a line taken
/// as right of it: an edge whose corner lies on the segment is counted as
/// its neighbour at that corner is, so the count's parity is right.
bool crosses(const Ogre::Vector2& c, const Ogre::Vector2& p, const Ogre::Vector2& a, const Ogre::Vector2& b)
{
    return leftOf(a, b, c) != leftOf(a, b, p) && leftOf(c, p, a) != leftOf(c, p, b);
}
} // namespace

void GridParity::assign(const std::vector<Ogre::Vector3>& outline)
{
    edges.clear();
    columns = rows = 0;
    low[0] = low[1] = HUGE_VAL;
    high[0] = high[1] = -HUGE_VAL;
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const Ogre::Vector2 a = toGround(outline[i]);
        const Ogre::Vector2 b = toGround(outline[i + 1 == outline.size() ? 0 : i + 1]);
        if (!std::isfinite(a.x) || !std::isfinite(a.y))
        {
            edges.clear();
            return;
        }
        edges.push_back({a, b});
        low[0] = std::min(low[0], double(a.x));
        low[1] = std::min(low[1], double(a.y));
        high[0] = std::max(high[0], double(a.x));
        high[1] = std::max(high[1], double(a.y));
    }
    if (edges.size() < 3)
    {
        edges.clear();
        return;
    }
    const double width = std::max(high[0] - low[0], 1e-9);
    const double height = std::max(high[1] - low[1], 1e-9);
    const double side = std::sqrt(width * height / double(edges.size()));
    size_t wantedColumns = std::max<size_t>(1, size_t(std::min(double(edges.size()), std::ceil(width / side))));
    size_t wantedRows = std::max<size_t>(1, size_t(std::min(double(edges.size()), std::ceil(height / side))));
    while (entriesWith(wantedColumns, wantedRows) > entriesPerEdge * edges.size()
           && (wantedColumns > 1 || wantedRows > 1))
    {
        wantedColumns = (wantedColumns + 1) / 2;
        wantedRows = (wantedRows + 1) / 2;
    }
    // Counted, then placed, cell by cell in the edges' order.
    first.assign(columns * rows + 1, 0);
    forEachCell([&](size_t cell, std::uint32_t) { ++first[cell + 1]; });
    for (size_t cell = 0; cell < columns * rows; ++cell)
        first[cell + 1] += first[cell];
    entries.resize(first.back());
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    forEachCell([&](size_t cell, std::uint32_t edge) { entries[next[cell]++] = edge; });
    findCentres();
}

bool GridParity::contains(const Ogre::Vector2& p) const
{
    if (edges.empty() || !(p.x >= low[0] && p.x <= high[0] && p.y >= low[1] && p.y <= high[1]))
        return false;
    const size_t c = column(p.x);
    const size_t r = row(p.y);
    const size_t cell = r * columns + c;
    const Ogre::Vector2 from = centre(c, r);
    bool inside = centreInside[cell];
    for (std::uint32_t k = first[cell]; k < first[cell + 1]; ++k)
        inside ^= crosses(from, p, edges[entries[k]].a, edges[entries[k]].b);
    return inside;
}

size_t GridParity::column(Ogre::Real x) const
{
    const double c = std::floor((double(x) - low[0]) * perUnit[0]);
    return c > 0 ? std::min(size_t(c), columns - 1) : 0;
}

size_t GridParity::row(Ogre::Real z) const
{
    const double r = std::floor((double(z) - low[1]) * perUnit[1]);
    return r > 0 ? std::min(size_t(r), rows - 1) : 0;
}

Ogre::Vector2 GridParity::centre(size_t c, size_t r) const
{
    // Not the middle of the cell: outlines drawn on round numbers would put
    // their corners and level edges right on it.
    return Ogre::Vector2(Ogre::Real(low[0] + (double(c) + centreShare[0]) * (high[0] - low[0]) / double(columns)),
                         Ogre::Real(low[1] + (double(r) + centreShare[1]) * (high[1] - low[1]) / double(rows)));
}

size_t GridParity::entriesWith(size_t wantedColumns, size_t wantedRows)
{
    columns = wantedColumns;
    rows = wantedRows;
    perUnit[0] = high[0] > low[0] ? double(columns) / (high[0] - low[0]) : 0.0;
    perUnit[1] = high[1] > low[1] ? double(rows) / (high[1] - low[1]) : 0.0;
    size_t total = 0;
    for (const Edge& edge : edges)
        total += (column(std::max(edge.a.x, edge.b.x)) - column(std::min(edge.a.x, edge.b.x)) + 1)
            * (row(std::max(edge.a.y, edge.b.y)) - row(std::min(edge.a.y, edge.b.y)) + 1);
    return total;
}

template <typename Visit>
void GridParity::forEachCell(Visit visit) const
{
    for (std::uint32_t k = 0; k < edges.size(); ++k)
    {
        const Edge& edge = edges[k];
        for (size_t r = row(std::min(edge.a.y, edge.b.y)); r <= row(std::max(edge.a.y, edge.b.y)); ++r)
            for (size_t c = column(std::min(edge.a.x, edge.b.x)); c <= column(std::max(edge.a.x, edge.b.x)); ++c)
                visit(r * columns + c, k);
    }
}

void GridParity::findCentres()
{
    // Row by row: where the edges that span the row's centre line cross it,
    // in order, and so how many cross to the right of each cell's centre.
    centreInside.assign(columns * rows, false);
    std::vector<std::uint32_t> seenInRow(edges.size(), std::uint32_t(-1));
    std::vector<Ogre::Real> crossings;
    for (size_t r = 0; r < rows; ++r)
    {
        crossings.clear();
        const Ogre::Vector2 rowStart = centre(0, r);
        for (size_t cell = r * columns; cell < (r + 1) * columns; ++cell)
            for (std::uint32_t k = first[cell]; k < first[cell + 1]; ++k)
            {
                const std::uint32_t e = entries[k];
                if (seenInRow[e] == r)
                    continue;
                seenInRow[e] = std::uint32_t(r);
                const Edge& edge = edges[e];
                // Where rayCrossesEdge finds the edge at this height, if it spans it.
                const Ogre::Real y = rowStart.y;
                if ((y >= edge.b.y && y < edge.a.y) || (y >= edge.a.y && y < edge.b.y))
                    crossings.push_back(edge.b.x + (edge.a.x - edge.b.x) * (y - edge.b.y) / (edge.a.y - edge.b.y));
            }
        std::sort(crossings.begin(), crossings.end());
        size_t left = 0;
        for (size_t c = 0; c < columns; ++c)
        {
            const Ogre::Real x = centre(c, r).x;
            while (left < crossings.size() && !(crossings[left] > x))
                ++left;
            centreInside[r * columns + c] = (crossings.size() - left) % 2 == 1;
        }
    }
}
