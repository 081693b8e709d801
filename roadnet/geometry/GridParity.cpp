#include "roadnet/geometry/GridParity.h"

#include "roadnet/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Where in its cell a cell's centre lies, as shares of the cell's sides:
/// not its middle, where outlines drawn on round numbers would put their
/// corners and level edges.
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
    // All four sides are taken, without a branch on the first two.
    const bool apart = leftOf(a, b, c) != leftOf(a, b, p);
    return apart & (leftOf(c, p, a) != leftOf(c, p, b));
}
} // namespace

void GridParity::assign(const std::vector<Ogre::Vector3>& outline)
{
    edges.clear();
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const Ogre::Vector2 a = toGround(outline[i]);
        if (!std::isfinite(a.x) || !std::isfinite(a.y))
        {
            edges.clear();
            return;
        }
        edges.push_back({a, toGround(outline[i + 1 == outline.size() ? 0 : i + 1])});
    }
    if (edges.size() < 3)
    {
        edges.clear();
        return;
    }
    grid.file(edges.size(), [&](size_t k) {
        const Edge& edge = edges[k];
        return BoxGrid::Box{std::min(edge.a.x, edge.b.x), std::max(edge.a.x, edge.b.x), std::min(edge.a.y, edge.b.y),
                            std::max(edge.a.y, edge.b.y)};
    });
    findCentres();
}

bool GridParity::contains(const Ogre::Vector2& p) const
{
    if (edges.empty() || !grid.covers(p))
        return false;
    const size_t cell = grid.row(p.y) * grid.getColumns() + grid.column(p.x);
    const Ogre::Vector2& from = centres[cell];
    bool inside = centreInside[cell];
    // An edge crosses the way from the centre only where their boxes meet.
    const Ogre::Vector2 low(std::min(from.x, p.x), std::min(from.y, p.y));
    const Ogre::Vector2 high(std::max(from.x, p.x), std::max(from.y, p.y));
    for (const std::uint32_t* k = grid.cellBegin(cell); k != grid.cellEnd(cell); ++k)
    {
        const Edge& edge = edges[*k];
        if (std::max(edge.a.x, edge.b.x) < low.x || std::min(edge.a.x, edge.b.x) > high.x
            || std::max(edge.a.y, edge.b.y) < low.y || std::min(edge.a.y, edge.b.y) > high.y)
            continue;
        inside ^= crosses(from, p, edge.a, edge.b);
    }
    return inside;
}

void GridParity::findCentres()
{
    // Row by row: where the edges that span the row's centre line cross it,
    // in order, and so how many cross to the right of each cell's centre.
    const size_t columns = grid.getColumns();
    centres.resize(grid.cellCount());
    for (size_t r = 0; r < grid.getRows(); ++r)
        for (size_t c = 0; c < columns; ++c)
            centres[r * columns + c] = grid.pointIn(c, r, centreShare[0], centreShare[1]);
    centreInside.assign(grid.cellCount(), false);
    std::vector<std::uint32_t> seenInRow(edges.size(), std::uint32_t(-1));
    std::vector<Ogre::Real> crossings;
    for (size_t r = 0; r < grid.getRows(); ++r)
    {
        crossings.clear();
        const Ogre::Real y = centres[r * columns].y;
        for (size_t cell = r * columns; cell < (r + 1) * columns; ++cell)
            for (const std::uint32_t* k = grid.cellBegin(cell); k != grid.cellEnd(cell); ++k)
            {
                if (seenInRow[*k] == r)
                    continue;
                seenInRow[*k] = std::uint32_t(r);
                const Edge& edge = edges[*k];
                // Where rayCrossesEdge finds the edge at this height, if it spans it.
                if ((y >= edge.b.y && y < edge.a.y) || (y >= edge.a.y && y < edge.b.y))
                    crossings.push_back(edge.b.x + (edge.a.x - edge.b.x) * (y - edge.b.y) / (edge.a.y - edge.b.y));
            }
        std::sort(crossings.begin(), crossings.end());
        size_t left = 0;
        for (size_t c = 0; c < columns; ++c)
        {
            const Ogre::Real x = centres[r * columns + c].x;
            while (left < crossings.size() && !(crossings[left] > x))
                ++left;
            centreInside[r * columns + c] = (crossings.size() - left) % 2 == 1;
        }
    }
}
