#pragma once

#include "roadnet/graph/NearbyRoad.h"
#include "roadnet/memory/AddressMap.h"

#include <boost/graph/graph_traits.hpp>

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class RoadGraph;

/// A uniform grid over the roads of one road graph, kept in step with the
/// graph's edge list, that answers which roads may meet a box on the ground.
///
/// The grid sleeps until the first query of a graph with enough roads, then
/// files every road by the bounding box of its end nodes' ground positions,
/// keeping the road as a NearbyRoad: its ends' positions and insertion
/// numbers and its kind, read once. Roads added later are filed at the next
/// query, as they are at that moment; removed roads leave at once. A node
/// that moves, or a road slot that changes, while its roads are filed is
/// therefore not seen by later queries: move nodes before the query after
/// their roads were added (as growth does), or remove and re-add their roads.
///
/// The cells are as large as the median extent of the roads, or as the box
/// of the query that lays them out when that is larger (up to eight times
/// the median), so that a query reads few cells; a query keeps only the
/// roads of those cells whose boxes, as filed, come near its own. The cells
/// are laid out anew whenever the number of roads has doubled; those over
/// the roads of that moment lie in one array, any others are looked up by
/// their coordinates.
class EdgeGrid
{
public:
    typedef NearbyRoad::Edge Edge;

    /// No grid below this many roads: testing every road is as quick.
    static const std::size_t minimumRoads = 64;

    // Called by the edge list.

    /// The edge was appended to the edge list.
    void added(const Edge& edge);
    /// The edge whose road slot is at slot is about to leave the edge list.
    void removing(const void* slot);
    /// Forgets every road filed: the grid sleeps again (the edge list was
    /// emptied, or its graph's queries are done for now) until a query
    /// wakes it. Its memory is given back, but for a large grid's records,
    /// kept for the roads to come (roadnet/memory/KeptMemory.h).
    void clear();

    /// Appends to out, in edge-list order and each once, every road of graph
    /// whose box may meet the box from low to high (ends included): all that
    /// do and possibly some more (roads just outside, and every road whose
    /// box is not finite), as filed. False, with out unchanged, when the grid
    /// does not answer: fewer than minimumRoads roads, a box not finite or
    /// inverted, or one covering more cells than the graph has roads. The
    /// caller then tests every road itself.
    ///
    /// visited, when given, is raised by the work of an answer, which its
    /// time grows with: the cells of the box, the roads filed in them and
    /// the roads in no cell, each looked at once, and the sorting of the
    /// roads kept. Far from the origin the box takes a margin for rounding
    /// that can span many cells.
    bool candidates(const RoadGraph& graph, const Ogre::Vector2& low, const Ogre::Vector2& high,
        std::vector<NearbyRoad>& out, std::size_t* visited = nullptr);

    /// Appends to out every road of graph as filed, in no particular order.
    /// False, with out unchanged, while the grid sleeps: the caller then
    /// reads the roads from the graph.
    bool roads(const RoadGraph& graph, std::vector<NearbyRoad>& out);

private:
    /// Grid cells from (x0, z0) to (x1, z1), both included.
    struct CellRange
    {
        std::int64_t x0, z0, x1, z1;
        std::int64_t count() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
    };
    /// The box of a road as filed.
    struct Box
    {
        Ogre::Vector2 low;
        Ogre::Vector2 high;

        /// Whether the box meets the one from otherLow to otherHigh, both
        /// finite.
        bool meets(const Ogre::Vector2& otherLow, const Ogre::Vector2& otherHigh) const
        {
            // One branch for the four tests.
            return (low.x <= otherHigh.x) & (otherLow.x <= high.x) & (low.y <= otherHigh.y)
                & (otherLow.y <= high.y);
        }
    };
    /// A road as a cell holds it besides its box: (firstX, firstZ) is the
    /// lowest cell it is filed in, sequence its place in the edge list and
    /// road the road as filed.
    struct Entry
    {
        std::int32_t firstX;
        std::int32_t firstZ;
        std::uint64_t sequence;
        NearbyRoad road;
    };
    /// The roads of one cell: their boxes side by side, which a query reads
    /// for every road, and their entries at the same places, which it reads
    /// for the roads whose boxes meet its own.
    struct Cell
    {
        std::vector<Box> boxes;
        std::vector<Entry> entries;

        void add(const Box& box, const Entry& entry);
        /// Takes the road of that sequence out, the last one taking its
        /// place.
        void drop(std::uint64_t sequence);
    };
    struct Record
    {
        /// The address of the road's slot in the edge list.
        const void* slot;
        Box box;
        Entry entry;
        /// Both ends finite when the road in entry was read.
        bool finite;
        /// Waiting to be read and filed.
        bool pending;
        /// Where the road is in pending while it waits to be filed.
        std::size_t pendingIndex;
        /// Filed in no cell but in loose.
        bool loose;
        CellRange cells;
    };
    /// An entry a query keeps, by its place in the edge list.
    struct Found
    {
        std::uint64_t sequence;
        const Entry* entry;
    };

    /// Reads the road as the graph holds it now.
    static void measure(const RoadGraph& graph, Record& record);
    /// The larger of the road's extents along x and z, as read.
    static double extent(const Record& record);
    /// Finds the cells the road goes in by its box as measured, or that it
    /// goes in none (loose).
    void locate(Record& record) const;
    /// Files the road in the cells located.
    void place(Record& record);
    /// Where cell (x, z) is in dense; -1 when it is not a dense cell.
    std::int64_t denseIndex(std::int64_t x, std::int64_t z) const;
    /// The roads filed in cell (x, z); null when it holds none.
    const Cell* findCell(std::int64_t x, std::int64_t z) const;
    /// The roads of cell (x, z), made when it has none.
    Cell& cellAt(std::int64_t x, std::int64_t z);
    /// Takes the road of that sequence out of cell (x, z).
    void dropFromCell(std::int64_t x, std::int64_t z, std::uint64_t sequence);
    /// Spreads the dense cells over the cells of the roads as measured.
    void spanDense();
    void wake(const RoadGraph& graph, double queryExtent);
    void catchUp(const RoadGraph& graph, double queryExtent);
    void layOut(const RoadGraph& graph, double queryExtent);
    void file(const RoadGraph& graph, Record& record);
    void unfile(const Record& record);
    bool cellRange(const Ogre::Vector2& low, const Ogre::Vector2& high, CellRange& range) const;
    /// Calls f with the coordinates (x, z) of every cell of range.
    template <class F>
    static void forEachCell(const CellRange& range, F f);

    bool awake = false;
    double cellSize = 1;
    /// 1 / cellSize.
    double cellsPerUnit = 1;
    /// Number of roads when the cells were last laid out.
    std::size_t laidOutAt = 0;
    std::uint64_t nextSequence = 0;
    /// Every road of the graph once awake, in no particular order.
    std::vector<Record> records;
    /// Where each road is in records, by the address of its road slot.
    AddressMap<std::size_t> indexOf;
    /// Where the roads added since the last query are in records.
    std::vector<std::size_t> pending;
    /// The cells over the roads at the last layout, row by row from
    /// (denseX0, denseZ0), denseWidth by denseHeight of them: most queries
    /// read only these.
    std::vector<Cell> dense;
    std::int64_t denseX0 = 0;
    std::int64_t denseZ0 = 0;
    std::int64_t denseWidth = 0;
    std::int64_t denseHeight = 0;
    /// The cells outside the dense ones that hold roads, by key.
    std::unordered_map<std::uint64_t, Cell> cells;
    /// Roads in no cell: boxes not finite or spanning too many cells.
    std::vector<Entry> loose;
    /// The places of the roads of a cell whose boxes meet a query's, kept
    /// to save allocations.
    std::vector<std::size_t> meeting;
    /// The entries a query gathers, kept to save allocations.
    std::vector<Found> found;
};
