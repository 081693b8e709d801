#include "roadnet/geometry/CrossingBands.h"

#include "roadnet/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isFiniteEnd(const Ogre::Vector2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// Band entries allowed per edge before the bands are made coarser: edges
/// that each span much of the height would otherwise fill every band.
constexpr size_t entriesPerEdge = 8;
} // namespace

void CrossingBands::clear()
{
    edges.clear();
    loose.clear();
    entries.clear();
    first.clear();
    bandCount = 0;
    filed = false;
}

void CrossingBands::addEdge(const Ogre::Vector2& a, const Ogre::Vector2& b)
{
    filed = false;
    if (isFiniteEnd(a) && isFiniteEnd(b))
        edges.push_back({a, b});
    else
        loose.push_back({a, b});
}

size_t CrossingBands::bandOf(Ogre::Real y) const
{
    // Monotonic in y: an edge's bands run from its lower end's to its upper
    // end's, and every height between falls in one of them.
    const double band = std::floor((double(y) - double(low)) * bandsPerUnit);
    if (!(band > 0))
        return 0;
    return band >= double(bandCount - 1) ? bandCount - 1 : size_t(band);
}

size_t CrossingBands::entriesWith(size_t count)
{
    bandCount = count;
    bandsPerUnit = high > low ? double(count) / (double(high) - double(low)) : 0.0;
    size_t total = 0;
    for (const Edge& edge : edges)
        total += bandOf(std::max(edge.a.y, edge.b.y)) - bandOf(std::min(edge.a.y, edge.b.y)) + 1;
    return total;
}

void CrossingBands::file()
{
    entries.clear();
    first.clear();
    bandCount = 0;
    filed = true;
    if (edges.empty())
        return;
    low = high = edges.front().a.y;
    for (const Edge& edge : edges)
    {
        low = std::min({low, edge.a.y, edge.b.y});
        high = std::max({high, edge.a.y, edge.b.y});
    }
    size_t count = edges.size();
    while (count > 1 && entriesWith(count) > entriesPerEdge * edges.size())
        count /= 2;
    entriesWith(count);

    // Counted, then placed, band by band in the edges' order.
    first.assign(bandCount + 1, 0);
    for (const Edge& edge : edges)
        for (size_t k = bandOf(std::min(edge.a.y, edge.b.y)); k <= bandOf(std::max(edge.a.y, edge.b.y)); ++k)
            ++first[k + 1];
    for (size_t k = 0; k < bandCount; ++k)
        first[k + 1] += first[k];
    entries.resize(first[bandCount]);
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (const Edge& edge : edges)
        for (size_t k = bandOf(std::min(edge.a.y, edge.b.y)); k <= bandOf(std::max(edge.a.y, edge.b.y)); ++k)
            entries[next[k]++] = edge;
}

bool CrossingBands::parity(const Ogre::Vector2& p) const
{
    bool inside = false;
    for (const Edge& edge : loose)
        inside ^= rayCrossesEdge(p, edge.a, edge.b);
    // Outside the height range (or not a number) no finite edge spans p.y.
    if (bandCount == 0 || !(p.y >= low && p.y <= high))
        return inside;
    const size_t band = bandOf(p.y);
    for (std::uint32_t k = first[band]; k < first[band + 1]; ++k)
        inside ^= rayCrossesEdge(p, entries[k].a, entries[k].b);
    return inside;
}
