#include "roadnet/graph/EdgeGrid.h"

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadGraph.h"

#include <algorithm>
#include <cmath>

namespace
{
using Ogre::Vector2;

/// A road spanning more cells than this is kept out of the cells.
const std::int64_t maxCellsPerRoad = 64;
/// A query's box makes cells at most this many times the median road.
const double maxQueryCellRatio = 8;
/// The dense cells span at most this many cells per road.
const std::int64_t maxDenseCellsPerRoad = 16;
/// Cell coordinates stay within this, so that a key holds both.
const double maxCellCoordinate = double(1 << 30);

std::uint64_t cellKey(std::int64_t x, std::int64_t z)
{
    return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint64_t(std::uint32_t(z));
}

bool isFinite(const Vector2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// The ground positions of the road's two ends.
std::pair<Vector2, Vector2> endsOf(const RoadGraph& graph, const EdgeGrid::Edge& edge)
{
    return {graph[boost::source(edge, graph)]->getPosition2D(),
        graph[boost::target(edge, graph)]->getPosition2D()};
}

/// Takes the road of that sequence out of entries, the last one taking its
/// place.
template <class Entries>
void drop(Entries& entries, std::uint64_t sequence)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
        [sequence](const auto& e) { return e.sequence == sequence; });
    if (found == entries.end())
        return;
    *found = entries.back();
    entries.pop_back();
}

}

template <class F>
void EdgeGrid::forEachCell(const CellRange& range, F f)
{
    for (std::int64_t x = range.x0; x <= range.x1; ++x)
        for (std::int64_t z = range.z0; z <= range.z1; ++z)
            f(x, z);
}

void EdgeGrid::added(const Edge& edge)
{
    if (!awake)
        return;
    const void* slot = edge.get_property();
    Record record{{nextSequence++, edge, Vector2::ZERO, Vector2::ZERO, 0, 0}, false, true, pending.size(), false, {}};
    records.emplace(slot, record);
    pending.push_back(slot);
}

void EdgeGrid::removing(const void* slot)
{
    if (!awake)
        return;
    const auto found = records.find(slot);
    if (found == records.end())
        return;
    const Record& record = found->second;
    if (record.pending)
    {
        // The last waiting road takes the place of the one leaving.
        const void* moved = pending.back();
        pending[record.pendingIndex] = moved;
        records.at(moved).pendingIndex = record.pendingIndex;
        pending.pop_back();
    }
    else
        unfile(record);
    records.erase(found);
}

void EdgeGrid::clear()
{
    *this = EdgeGrid();
}

bool EdgeGrid::candidates(const RoadGraph& graph, const Vector2& low, const Vector2& high,
    std::vector<Edge>& out)
{
    const double queryExtent = std::max(double(high.x) - double(low.x), double(high.y) - double(low.y));
    if (!awake)
    {
        if (boost::num_edges(graph) < minimumRoads)
            return false;
        wake(graph, queryExtent);
    }
    catchUp(graph, queryExtent);

    // The roads' own box tests round differently from the cell lookup: a
    // margin far above rounding and far below a cell keeps every road that
    // such a test can keep.
    const float margin = 1e-4f
        * (std::max({std::abs(low.x), std::abs(low.y), std::abs(high.x), std::abs(high.y)})
            + float(maxCellsPerRoad * cellSize));
    const Vector2 wideLow = low - Vector2(margin, margin);
    const Vector2 wideHigh = high + Vector2(margin, margin);
    CellRange range;
    if (!(low.x <= high.x && low.y <= high.y) || !cellRange(wideLow, wideHigh, range)
        || range.count() > std::int64_t(records.size()))
        return false;

    // The roads of the cells whose own boxes come within the margin, and
    // every loose one. A road filed in several cells of the range is taken
    // in the lowest of them only, so that each comes once.
    found.clear();
    for (const Entry& entry : loose)
        found.push_back({entry.sequence, &entry});
    forEachCell(range, [&](std::int64_t x, std::int64_t z) {
        const std::vector<Entry>* cell = findCell(x, z);
        if (cell == nullptr)
            return;
        for (const Entry& entry : *cell)
            if (std::max<std::int64_t>(entry.firstX, range.x0) == x
                && std::max<std::int64_t>(entry.firstZ, range.z0) == z
                && !(entry.low.x > wideHigh.x || entry.high.x < wideLow.x || entry.low.y > wideHigh.y
                    || entry.high.y < wideLow.y))
                found.push_back({entry.sequence, &entry});
    });
    std::sort(found.begin(), found.end(),
        [](const Found& a, const Found& b) { return a.sequence < b.sequence; });
    for (const Found& entry : found)
        out.push_back(entry.entry->edge);
    return true;
}

void EdgeGrid::wake(const RoadGraph& graph, double queryExtent)
{
    awake = true;
    for (const Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        added(edge);
    layOut(graph, queryExtent);
}

void EdgeGrid::catchUp(const RoadGraph& graph, double queryExtent)
{
    if (records.size() >= 2 * laidOutAt)
    {
        layOut(graph, queryExtent);
        return;
    }
    for (const void* slot : pending)
        file(graph, records.at(slot));
    pending.clear();
}

void EdgeGrid::layOut(const RoadGraph& graph, double queryExtent)
{
    // A cell as large as the median road, which a few very long roads do not
    // sway, or as a query's box (a query not finite leaves the median).
    std::vector<double> extents;
    extents.reserve(records.size());
    for (auto& entry : records)
    {
        const double extent = measure(graph, entry.second);
        if (std::isfinite(extent) && extent > 0)
            extents.push_back(extent);
    }
    const auto median = extents.begin() + std::ptrdiff_t(extents.size() / 2);
    std::nth_element(extents.begin(), median, extents.end());
    cellSize = extents.empty() ? 1 : *median;
    cellSize = std::max(cellSize, std::min(queryExtent, maxQueryCellRatio * cellSize));

    spanDense();
    cells.clear();
    loose.clear();
    pending.clear();
    for (auto& entry : records)
        place(entry.second);
    laidOutAt = records.size();
}

void EdgeGrid::file(const RoadGraph& graph, Record& record)
{
    measure(graph, record);
    place(record);
}

double EdgeGrid::measure(const RoadGraph& graph, Record& record)
{
    const auto ends = endsOf(graph, record.entry.edge);
    record.entry.low = Vector2(std::min(ends.first.x, ends.second.x), std::min(ends.first.y, ends.second.y));
    record.entry.high = Vector2(std::max(ends.first.x, ends.second.x), std::max(ends.first.y, ends.second.y));
    record.finite = isFinite(ends.first) && isFinite(ends.second);
    const Vector2 d = ends.second - ends.first;
    return std::max(std::abs(d.x), std::abs(d.y));
}

bool EdgeGrid::cellsOf(const Record& record, CellRange& range) const
{
    return record.finite && cellRange(record.entry.low, record.entry.high, range)
        && range.count() <= maxCellsPerRoad;
}

void EdgeGrid::place(Record& record)
{
    record.pending = false;
    record.loose = !cellsOf(record, record.cells);
    record.entry.firstX = std::int32_t(record.cells.x0);
    record.entry.firstZ = std::int32_t(record.cells.z0);
    if (record.loose)
        loose.push_back(record.entry);
    else
        forEachCell(record.cells, [&](std::int64_t x, std::int64_t z) { cellAt(x, z).push_back(record.entry); });
}

void EdgeGrid::unfile(const Record& record)
{
    if (record.loose)
    {
        drop(loose, record.entry.sequence);
        return;
    }
    forEachCell(record.cells,
        [&](std::int64_t x, std::int64_t z) { dropFromCell(x, z, record.entry.sequence); });
}

std::int64_t EdgeGrid::denseIndex(std::int64_t x, std::int64_t z) const
{
    const std::int64_t column = x - denseX0;
    const std::int64_t row = z - denseZ0;
    return 0 <= column && column < denseWidth && 0 <= row && row < denseHeight ? row * denseWidth + column : -1;
}

const std::vector<EdgeGrid::Entry>* EdgeGrid::findCell(std::int64_t x, std::int64_t z) const
{
    const std::int64_t index = denseIndex(x, z);
    if (index >= 0)
        return &dense[std::size_t(index)];
    const auto cell = cells.find(cellKey(x, z));
    return cell != cells.end() ? &cell->second : nullptr;
}

std::vector<EdgeGrid::Entry>& EdgeGrid::cellAt(std::int64_t x, std::int64_t z)
{
    const std::int64_t index = denseIndex(x, z);
    return index >= 0 ? dense[std::size_t(index)] : cells[cellKey(x, z)];
}

void EdgeGrid::dropFromCell(std::int64_t x, std::int64_t z, std::uint64_t sequence)
{
    const std::int64_t index = denseIndex(x, z);
    if (index >= 0)
    {
        drop(dense[std::size_t(index)], sequence);
        return;
    }
    const auto cell = cells.find(cellKey(x, z));
    if (cell == cells.end())
        return;
    drop(cell->second, sequence);
    if (cell->second.empty())
        cells.erase(cell);
}

void EdgeGrid::spanDense()
{
    // The cells of every road that a cell holds.
    bool any = false;
    CellRange span{0, 0, -1, -1};
    for (const auto& entry : records)
    {
        CellRange range;
        if (!cellsOf(entry.second, range))
            continue;
        span = any ? CellRange{std::min(span.x0, range.x0), std::min(span.z0, range.z0),
                         std::max(span.x1, range.x1), std::max(span.z1, range.z1)}
                   : range;
        any = true;
    }
    // Not more dense cells than a few per road: roads far apart leave the
    // rest to the sparse cells.
    const bool fits = any && span.count() <= std::int64_t(maxDenseCellsPerRoad * records.size());
    denseX0 = fits ? span.x0 : 0;
    denseZ0 = fits ? span.z0 : 0;
    denseWidth = fits ? span.x1 - span.x0 + 1 : 0;
    denseHeight = fits ? span.z1 - span.z0 + 1 : 0;
    dense.assign(std::size_t(denseWidth * denseHeight), {});
}

bool EdgeGrid::cellRange(const Vector2& low, const Vector2& high, CellRange& range) const
{
    const double bounds[4] = {std::floor(double(low.x) / cellSize), std::floor(double(low.y) / cellSize),
        std::floor(double(high.x) / cellSize), std::floor(double(high.y) / cellSize)};
    for (double bound : bounds)
        if (!(std::abs(bound) < maxCellCoordinate))
            return false;
    range = {std::int64_t(bounds[0]), std::int64_t(bounds[1]), std::int64_t(bounds[2]),
        std::int64_t(bounds[3])};
    return true;
}
