#include "roadnet/graph/EdgeGrid.h"

#include "roadnet/graph/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
using Ogre::Vector2;

/// A road spanning more cells than this is kept out of the cells.
const std::int64_t maxCellsPerRoad = 64;
/// A query's box makes cells at most this many times the median road.
const double maxQueryCellRatio = 8;
/// The dense cells span at most this many cells per road.
const std::int64_t maxDenseCellsPerRoad = 16;
/// Records of at least this many roads keep their room through clear().
const std::size_t minimumKeptRecords = 1024;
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

/// Where the road of that sequence is among entries; their end when it is
/// not there.
template <class Entries>
auto findSequence(Entries& entries, std::uint64_t sequence)
{
    return std::find_if(
        entries.begin(), entries.end(), [sequence](const auto& e) { return e.sequence == sequence; });
}

/// The work of sorting count items: each is compared about log2(count)
/// times.
std::size_t sortingWork(std::size_t count)
{
    std::size_t rounds = 0;
    for (std::size_t rest = count; rest > 1; rest /= 2)
        ++rounds;
    return count * rounds;
}

/// Puts the last of items in the place of index and drops it from the end.
template <class Items>
void takeLastInto(Items& items, std::size_t index)
{
    items[index] = items.back();
    items.pop_back();
}

}

void EdgeGrid::Cell::add(const Box& box, const Entry& entry)
{
    boxes.push_back(box);
    entries.push_back(entry);
}

void EdgeGrid::Cell::drop(std::uint64_t sequence)
{
    const auto found = findSequence(entries, sequence);
    if (found == entries.end())
        return;
    const std::size_t index = std::size_t(found - entries.begin());
    takeLastInto(boxes, index);
    takeLastInto(entries, index);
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
    const NearbyRoad unread{edge, Vector2::ZERO, Vector2::ZERO, 0, 0, false};
    indexOf.set(slot, records.size());
    pending.push_back(records.size());
    records.push_back(
        {slot, {Vector2::ZERO, Vector2::ZERO}, {0, 0, nextSequence++, unread}, false, true, pending.size() - 1, false, {}});
}

void EdgeGrid::removing(const void* slot)
{
    if (!awake)
        return;
    const std::size_t* found = indexOf.find(slot);
    if (found == nullptr)
        return;
    const std::size_t index = *found;
    indexOf.erase(slot);
    const Record& record = records[index];
    if (record.pending)
    {
        // The last waiting road takes the place of the one leaving.
        const std::size_t moved = pending.back();
        pending[record.pendingIndex] = moved;
        records[moved].pendingIndex = record.pendingIndex;
        pending.pop_back();
    }
    else
        unfile(record);
    // The last record takes the place of the one leaving.
    if (index + 1 != records.size())
    {
        records[index] = records.back();
        const Record& moved = records[index];
        indexOf.set(moved.slot, index);
        if (moved.pending)
            pending[moved.pendingIndex] = index;
    }
    records.pop_back();
}

void EdgeGrid::clear()
{
    // A large grid's records and their index keep their room for the roads
    // the graph grows next (a cell made again grows about as many): storage
    // that large comes from the system, which paged it in anew at every
    // regeneration. A small grid's comes back from the heap at no such cost,
    // and is given back with the rest.
    std::vector<Record> keptRecords;
    AddressMap<std::size_t> keptIndex;
    if (records.capacity() >= minimumKeptRecords)
    {
        keptRecords = std::move(records);
        keptIndex = std::move(indexOf);
        keptRecords.clear();
        keptIndex.clear();
    }
    *this = EdgeGrid();
    records = std::move(keptRecords);
    indexOf = std::move(keptIndex);
}

bool EdgeGrid::candidates(const RoadGraph& graph, const Vector2& low, const Vector2& high,
    std::vector<NearbyRoad>& out, std::size_t* visited)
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
    std::size_t looked = std::size_t(range.count()) + loose.size();
    forEachCell(range, [&](std::int64_t x, std::int64_t z) {
        const Cell* cell = findCell(x, z);
        if (cell == nullptr)
            return;
        // The places of the boxes that meet the query's, gathered without a
        // branch per box.
        const std::size_t size = cell->boxes.size();
        looked += size;
        meeting.resize(size);
        std::size_t count = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            meeting[count] = i;
            count += cell->boxes[i].meets(wideLow, wideHigh);
        }
        for (std::size_t k = 0; k < count; ++k)
        {
            const Entry& entry = cell->entries[meeting[k]];
            if (std::max<std::int64_t>(entry.firstX, range.x0) == x
                && std::max<std::int64_t>(entry.firstZ, range.z0) == z)
                found.push_back({entry.sequence, &entry});
        }
    });
    std::sort(found.begin(), found.end(),
        [](const Found& a, const Found& b) { return a.sequence < b.sequence; });
    looked += sortingWork(found.size());
    for (const Found& entry : found)
        out.push_back(entry.entry->road);
    if (visited != nullptr)
        *visited += looked;
    return true;
}

bool EdgeGrid::roads(const RoadGraph& graph, std::vector<NearbyRoad>& out)
{
    if (!awake)
        return false;
    for (std::size_t index : pending)
        measure(graph, records[index]);
    for (const Record& record : records)
        out.push_back(record.entry.road);
    return true;
}

void EdgeGrid::wake(const RoadGraph& graph, double queryExtent)
{
    awake = true;
    indexOf.reserve(boost::num_edges(graph));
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
    for (std::size_t index : pending)
        file(graph, records[index]);
    pending.clear();
}

void EdgeGrid::layOut(const RoadGraph& graph, double queryExtent)
{
    // A cell as large as the median road, which a few very long roads do not
    // sway, or as a query's box (a query not finite leaves the median).
    // Roads filed before keep what was read of them.
    std::vector<double> extents;
    extents.reserve(records.size());
    for (Record& record : records)
    {
        if (record.pending)
            measure(graph, record);
        const double roadExtent = extent(record);
        if (std::isfinite(roadExtent) && roadExtent > 0)
            extents.push_back(roadExtent);
    }
    const auto median = extents.begin() + std::ptrdiff_t(extents.size() / 2);
    std::nth_element(extents.begin(), median, extents.end());
    cellSize = extents.empty() ? 1 : *median;
    cellSize = std::max(cellSize, std::min(queryExtent, maxQueryCellRatio * cellSize));
    cellsPerUnit = 1 / cellSize;

    for (Record& record : records)
        locate(record);
    spanDense();
    cells.clear();
    loose.clear();
    pending.clear();
    for (Record& record : records)
        place(record);
    laidOutAt = records.size();
}

void EdgeGrid::file(const RoadGraph& graph, Record& record)
{
    measure(graph, record);
    locate(record);
    place(record);
}

void EdgeGrid::measure(const RoadGraph& graph, Record& record)
{
    NearbyRoad& road = record.entry.road;
    road = NearbyRoad::of(graph, road.edge);
    record.box = {Vector2(std::min(road.a.x, road.b.x), std::min(road.a.y, road.b.y)),
        Vector2(std::max(road.a.x, road.b.x), std::max(road.a.y, road.b.y))};
    record.finite = isFinite(road.a) && isFinite(road.b);
}

double EdgeGrid::extent(const Record& record)
{
    const Vector2 d = record.entry.road.b - record.entry.road.a;
    return std::max(std::abs(d.x), std::abs(d.y));
}

void EdgeGrid::locate(Record& record) const
{
    CellRange& range = record.cells;
    record.loose = !(record.finite && cellRange(record.box.low, record.box.high, range)
        && range.count() <= maxCellsPerRoad);
    record.entry.firstX = std::int32_t(range.x0);
    record.entry.firstZ = std::int32_t(range.z0);
}

void EdgeGrid::place(Record& record)
{
    record.pending = false;
    if (record.loose)
        loose.push_back(record.entry);
    else
        forEachCell(record.cells, [&](std::int64_t x, std::int64_t z) { cellAt(x, z).add(record.box, record.entry); });
}

void EdgeGrid::unfile(const Record& record)
{
    if (record.loose)
    {
        const auto found = findSequence(loose, record.entry.sequence);
        if (found != loose.end())
            takeLastInto(loose, std::size_t(found - loose.begin()));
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

const EdgeGrid::Cell* EdgeGrid::findCell(std::int64_t x, std::int64_t z) const
{
    const std::int64_t index = denseIndex(x, z);
    if (index >= 0)
        return &dense[std::size_t(index)];
    const auto cell = cells.find(cellKey(x, z));
    return cell != cells.end() ? &cell->second : nullptr;
}

EdgeGrid::Cell& EdgeGrid::cellAt(std::int64_t x, std::int64_t z)
{
    const std::int64_t index = denseIndex(x, z);
    return index >= 0 ? dense[std::size_t(index)] : cells[cellKey(x, z)];
}

void EdgeGrid::dropFromCell(std::int64_t x, std::int64_t z, std::uint64_t sequence)
{
    const std::int64_t index = denseIndex(x, z);
    if (index >= 0)
    {
        dense[std::size_t(index)].drop(sequence);
        return;
    }
    const auto cell = cells.find(cellKey(x, z));
    if (cell == cells.end())
        return;
    cell->second.drop(sequence);
    if (cell->second.entries.empty())
        cells.erase(cell);
}

void EdgeGrid::spanDense()
{
    // The cells of every road that a cell holds.
    bool any = false;
    CellRange span{0, 0, -1, -1};
    for (const Record& record : records)
    {
        if (record.loose)
            continue;
        const CellRange& range = record.cells;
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
    // Multiplying keeps the order of coordinates as dividing does, so a
    // road's cells and a query's meet wherever their boxes do.
    const double bounds[4] = {std::floor(double(low.x) * cellsPerUnit), std::floor(double(low.y) * cellsPerUnit),
        std::floor(double(high.x) * cellsPerUnit), std::floor(double(high.y) * cellsPerUnit)};
    for (double bound : bounds)
        if (!(std::abs(bound) < maxCellCoordinate))
            return false;
    range = {std::int64_t(bounds[0]), std::int64_t(bounds[1]), std::int64_t(bounds[2]),
        std::int64_t(bounds[3])};
    return true;
}
