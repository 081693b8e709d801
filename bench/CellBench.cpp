// One square city cell of 1 km, 4 km and 7.9 km side (the largest the
// default terrain holds) generated completely (road growth, blocks, lots,
// buildings, both meshes) with each preset, and at 7.9 km with the debug
// view's drawings too; one of 6 km with the costliest record the cell page
// accepts, one of 7.8 km whose pavement is a million metres wide inwards, one
// of 7.8 km of tiny blocks and lots, one of 1,998 km off the terrain with
// segments, snap radius and lots of half a metre, and one of 7.9 km with
// that record stretched a million times one way, each without and with the
// debug view's drawings; Manhattan and Suburbia at 7.9 km with narrower lots,
// and four records each reaching one more cap of the cell's work budget;
// a grid of cells made through the editing operations and generated; and the
// last edits of a large grid of roads made one by one with the cells in step.
// Each on a flat terrain and then on the relief of the default heightmap.
// Then a grid of 9,801 small cells, opened and generated as a document would
// be, with its peak memory. Each cell case counts the caps of the cell's work
// budget it reached.
#include "bench/PeakMemory.h"
#include "bench/SquareCell.h"

#include "roadnet/cell/Building.h"
#include "roadnet/cell/CellBudget.h"
#include "roadnet/graph/SimpleRoad.h"
#include "roadnet/memory/NodePool.h"
#include "roadnet/scene/GeometryArena.h"
#include "roadnet/scene/SpareMeshBuffers.h"
#include "support/LogCapture.h"
#include "tests/roadnet/TinyRecords.h"
#include "tests/world/EditedWorld.h"
#include "world/ViewMode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using bench::peakMegabytes;
using bench::resetPeakMemory;

/// The grown roads of a cell's graph, without the installed primary segments.
size_t secondaryRoadCount(const RoadGraph& graph)
{
    size_t count = 0;
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        count += dynamic_cast<SimpleRoad*>(graph[edge]) != nullptr;
    return count;
}

/// The costliest record the cell page accepts (CellGenParams::canGenerate)
/// of those tried on a 6 km cell: the Manhattan preset with segments of 1 m,
/// the shortest snap radius and the smallest lots. (360 directions, or
/// segments of 20 m with a snap radius of 8, cost less once the cell's work
/// budget bounds them.)
CellGenParams worstRecord()
{
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.segmentSize = 1.0f;
    params.snapSize = CellGenParams::MIN_LENGTH;
    params.lotWidth = CellGenParams::MIN_LENGTH;
    params.lotDepth = CellGenParams::MIN_LENGTH;
    return params;
}

/// A record accepted by the cell page whose pavement, a million metres wide
/// inwards, grows every block's inner outline a million metres outwards:
/// the lot subdivision then cuts rings of thousands of kilometres.
CellGenParams negativePavementRecord()
{
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.pavementWidth = -CellGenParams::MAX_MAGNITUDE;
    return params;
}

/// A record accepted by the cell page that fills a cell with tiny blocks,
/// roads half a metre wide, and the smallest lots: the lots and buildings
/// caps bound it, and with debug its lot outlines run into millions.
CellGenParams tinyBlocksRecord()
{
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.segmentSize = 5.0f;
    params.snapSize = 2.0f;
    params.roadWidth = 0.5f;
    params.pavementWidth = 0.2f;
    params.lotWidth = CellGenParams::MIN_LENGTH;
    params.lotDepth = CellGenParams::MIN_LENGTH;
    return params;
}

/// The preset with lots of that width.
CellGenParams withLotWidth(unsigned preset, Real lotWidth)
{
    CellGenParams params = WorldCell::presetGenParams(preset);
    params.lotWidth = lotWidth;
    return params;
}

/// Suburbia trying 360 directions from every node: most snap queries grow
/// nothing.
CellGenParams manyDirectionsRecord()
{
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::SUBURBIA);
    params.degree = CellGenParams::MAX_DEGREE;
    return params;
}

/// Manhattan joining nothing it meets, with segments that long, that snap
/// radius and that many directions: the network is a tree, whose one face
/// holds every road twice.
CellGenParams treeRecord(Real segmentSize, Real snapSize, unsigned degree)
{
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.connectivity = 0.0f;
    params.segmentSize = segmentSize;
    params.snapSize = snapSize;
    params.degree = degree;
    return params;
}

/// The record with the debug view's drawings.
CellGenParams debugging(CellGenParams params)
{
    params.debug = true;
    return params;
}

/// The caps of the cell's work budget, each with the name of its counter.
struct BudgetCap
{
    const char* counter;
    const char* work;
    size_t limit;
};
const BudgetCap budgetCaps[] = {
    {"snapQueriesCap", CellBudget::SNAP_QUERIES, CellBudget::MAX_SNAP_QUERIES},
    {"snapVisitsCap", CellBudget::SNAP_VISITS, CellBudget::MAX_SNAP_VISITS},
    {"crossingVisitsCap", CellBudget::CROSSING_VISITS, CellBudget::MAX_CROSSING_VISITS},
    {"insetStepsCap", CellBudget::INSET_STEPS, CellBudget::MAX_INSET_STEPS},
    {"triangulationCap", CellBudget::TRIANGULATION_WORK, CellBudget::MAX_TRIANGULATION_WORK},
    {"lotCornersCap", CellBudget::LOT_CORNERS, CellBudget::MAX_LOT_CORNERS},
    {"lotsCap", CellBudget::LOTS, CellBudget::MAX_LOTS},
    {"buildingsCap", CellBudget::BUILDINGS, CellBudget::MAX_BUILDINGS},
    {"insetDrawingCap", CellBudget::INSET_DRAWING, CellBudget::MAX_INSET_DRAWING},
    {"lotOutlinesCap", CellBudget::LOT_OUTLINES, CellBudget::MAX_LOT_OUTLINE_CORNERS},
};

/// 1 for each cap of the budget whose stop was logged, and for the cap on
/// grown roads, else 0.
void countCapsReached(benchmark::State& state, const LogCapture& log)
{
    for (const BudgetCap& cap : budgetCaps)
        state.counters[cap.counter] =
            log.contains("work budget reached at " + std::to_string(cap.limit) + " " + cap.work + ";") ? 1 : 0;
    state.counters["grownRoadsCap"] =
        log.contains("growth stopped at " + std::to_string(WorldCell::MAX_GROWN_ROADS) + " roads.") ? 1 : 0;
}

/// The number logged after label in the last line holding it; 0 when none does.
double loggedNumber(const LogCapture& log, const std::string& label)
{
    for (auto line = log.lines.rbegin(); line != log.lines.rend(); ++line)
    {
        const size_t at = line->message.find(label);
        if (at != std::string::npos)
            return std::atof(line->message.c_str() + at + label.size());
    }
    return 0;
}

/// How many insets of the last generation were not sound and were replaced,
/// and how many footprints got no body, as the cell logs them.
void countRepairs(benchmark::State& state, const LogCapture& log)
{
    state.counters["insetsReplaced"] = loggedNumber(log, "replaced by a sound offset: ");
    state.counters["bodiesWithheld"] = loggedNumber(log, "footprints that got no body: ");
}

/// The cell of the case that ran last, kept from one batch of its iterations
/// to the next (null before the first case).
std::unique_ptr<cellbench::SquareCell>& keptCell()
{
    static std::unique_ptr<cellbench::SquareCell> square;
    return square;
}

/// Lets the last case's cell go before a benchmark of another kind (and at
/// the end of the run): a world made next finds the memory the cell held
/// given back, as a world opened in the view after another does.
void releaseKeptCell()
{
    keptCell().reset();
}

/// The cell of the case named caseName. The library calls a case afresh for
/// every batch of iterations, a few at 4 km and hundreds at 1 km: a cell
/// made anew for each batch would put one first build on fresh buffers into
/// every few iterations of a large cell but hardly any into a small one's.
/// So the cell is kept until another case starts, and every timed iteration
/// regenerates a cell that has been built before, at every size.
cellbench::SquareCell& caseCell(const std::string& caseName, const CellGenParams& params, Real side,
                                bool relief, Real spacing)
{
    static std::string keptCase;
    std::unique_ptr<cellbench::SquareCell>& square = keptCell();
    if (!square || keptCase != caseName)
    {
        square.reset();
        square = std::make_unique<cellbench::SquareCell>(CellGenParams::MANHATTAN, side, relief, spacing);
        square->cell.setGenParams(params);
        keptCase = caseName;
    }
    return *square;
}

void cellBench(benchmark::State& state, const std::string& caseName, const CellGenParams& params, Real side,
               bool relief, Real spacing)
{
    cellbench::SquareCell& square = caseCell(caseName, params, side, relief, spacing);
    LogCapture log;
    unsigned buildings = 0;
    for (auto _ : state)
    {
        const unsigned before = Building::buildCount;
        square.generate();
        buildings = Building::buildCount - before;
    }
    state.counters["roads"] = double(secondaryRoadCount(square.cell.getGraph()));
    state.counters["buildings"] = double(buildings);
    state.counters["peakMB"] = peakMegabytes();
    countCapsReached(state, log);
    countRepairs(state, log);
}

/// The flat terrain or the default document's, as the 3D view asks them,
/// with the scene that holds the world's objects (null: a scene of its own).
struct EditingTerrain
{
    explicit EditingTerrain(bool relief)
        : flat([](Real, Real) { return 0.0f; }),
          scene(relief ? &worldtest::reliefScene() : nullptr),
          sceneTerrain(relief ? std::make_unique<worldtest::SceneTerrain>(*scene) : nullptr)
    {
    }

    TerrainQuery& query() { return sceneTerrain ? static_cast<TerrainQuery&>(*sceneTerrain) : flat; }

    worldtest::FunctionTerrain flat;
    Ogre::SceneManager* scene;
    std::unique_ptr<worldtest::SceneTerrain> sceneTerrain;
};

/// The spare mesh buffers the view keeps from one world to the next, for
/// the whole run.
SpareMeshBuffers& viewSpareBuffers()
{
    static SpareMeshBuffers spare;
    SpareMeshBuffers::install(&spare);
    return spare;
}

/// Junctions of a grid of columns x columns made through the editor, spacing
/// apart from the corner origin, by rows of constant z.
std::vector<std::vector<WorldNode*>> gridJunctions(worldtest::EditedWorld& world, int columns, Real spacing,
                                                   const Vector2& origin)
{
    std::vector<std::vector<WorldNode*>> rows(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < columns; ++i)
            rows[size_t(j)].push_back(world.node(origin.x + spacing * Real(i), origin.y + spacing * Real(j)));
    return rows;
}

/// The grid's roads, row by row: along the row, then up to the next row, so
/// that every cell is closed by the road along its upper side.
std::vector<std::pair<WorldNode*, WorldNode*>> gridRoads(const std::vector<std::vector<WorldNode*>>& rows)
{
    std::vector<std::pair<WorldNode*, WorldNode*>> roads;
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i)
        {
            if (i + 1 < rows[j].size())
                roads.emplace_back(rows[j][i], rows[j][i + 1]);
            if (j + 1 < rows.size())
                roads.emplace_back(rows[j][i], rows[j + 1][i]);
        }
    return roads;
}

/// Bytes the program holds from the heap: in use, not merely kept by the
/// allocator (nor by the road graphs' node pools).
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) - double(NodePool::idleBytes());
}

/// The megabytes of the arena the cells' buildings share, kept while no cell
/// holds it.
double keptArenaMegabytes()
{
    const GeometryArena* arena = GeometryArena::kept();
    return arena ? double(arena->heldBytes()) / (1024.0 * 1024.0) : 0.0;
}

/// What a grid benchmark reports of its last world.
struct GridFigures
{
    size_t cells = 0;
    unsigned buildings = 0;
    /// keptArenaMegabytes once the world is gone.
    double keptArena = 0;

    void report(benchmark::State& state) const
    {
        state.counters["cells"] = double(cells);
        state.counters["buildings"] = double(buildings);
        state.counters["keptArenaMB"] = keptArena;
    }
};

/// One iteration of a grid benchmark, entered and left with the timing
/// paused: a world whose roads take the default road record and whose cells
/// the Manhattan preset, made by make and updated as the view's update does,
/// both timed. opened is handed the world once it is updated, untimed; then
/// the world goes.
template <typename Make, typename Opened>
void gridWorld(benchmark::State& state, EditingTerrain& terrain, GridFigures& figures, Make make, Opened opened)
{
    {
        worldtest::EditedWorld world(terrain.query(), terrain.scene);
        WorldRoad::setDefaultGenParams(RoadGenParams());
        WorldCell::setDefaultGenParams(WorldCell::presetGenParams(CellGenParams::MANHATTAN));
        const unsigned before = Building::buildCount;
        state.ResumeTiming();
        make(world);
        world.update();
        state.PauseTiming();
        figures.cells = world.cells.size();
        figures.buildings = Building::buildCount - before;
        opened(world);
    }
    figures.keptArena = keptArenaMegabytes();
}

/// 49 Manhattan cells of 700 m: the junctions, then the roads one by one
/// through the editor, then every junction, road and cell built as the
/// view's update does. The roads take the default road record.
/// The view's spare mesh buffers are kept from one world to the next.
/// heapPerBuilding is the heap the open world holds per building: the
/// change in heapInUse from before the world to after its update, with the
/// spare buffers counted as the world's (those it takes and those left),
/// and the road graphs' node pools counted by the blocks in use, as the heap
/// counts its own (their idle blocks are the pools' free memory). The
/// arena the cells share, kept for the next update with its pages lent to
/// the system, lies outside the heap: keptArenaMB is what it keeps once the
/// world is gone.
void grid7x7Bench(benchmark::State& state, bool relief)
{
    releaseKeptCell();
    EditingTerrain terrain(relief);
    SpareMeshBuffers& spare = viewSpareBuffers();
    GridFigures figures;
    double heapPerBuilding = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const double heapBefore = heapInUse() - double(spare.heldBytes());
        const auto make = [](worldtest::EditedWorld& world) {
            for (const auto& road : gridRoads(gridJunctions(world, 8, 700.0f, Vector2(1000, 1000))))
                world.editor.createRoad(road.first, road.second);
        };
        gridWorld(state, terrain, figures, make, [&](const worldtest::EditedWorld&) {
            heapPerBuilding = (heapInUse() - heapBefore) / double(std::max(figures.buildings, 1u));
        });
        state.ResumeTiming();
    }
    figures.report(state);
    state.counters["heapPerBuilding"] = heapPerBuilding;
}

/// 100 x 100 junctions 75 m apart, the roads between them and a cell of the
/// default record over each square, made as a document opened in the view
/// makes them: one by one, without any cycle search.
void makeSmallCellGrid(worldtest::EditedWorld& world)
{
    const auto rows = gridJunctions(world, 100, 75.0f, Vector2(200, 200));
    for (const auto& road : gridRoads(rows))
        world.roads.push_back(new WorldRoad(road.first, road.second, &world.plotGraph, &world.roadGraph, world.scene));
    const int displayMode = cellDisplayMode(world.viewMode);
    for (size_t j = 0; j + 1 < rows.size(); ++j)
        for (size_t i = 0; i + 1 < rows[j].size(); ++i)
        {
            const std::vector<NodeInterface*> cycle{rows[j][i], rows[j][i + 1], rows[j + 1][i + 1], rows[j + 1][i]};
            world.cells.push_back(new WorldCell(&world.plotGraph, &world.roadGraph, cycle, displayMode));
        }
}

/// The 9,801 Manhattan cells of makeSmallCellGrid on the flat terrain,
/// generated as the view's update does. The time is making and generating
/// the world. peakMB is the highest resident memory while the world is made,
/// generated and taken apart.
void grid100x100Bench(benchmark::State& state)
{
    releaseKeptCell();
    EditingTerrain terrain(false);
    // Installed, as the view installs its store.
    viewSpareBuffers();
    GridFigures figures;
    double peak = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        resetPeakMemory();
        gridWorld(state, terrain, figures, makeSmallCellGrid, [](const worldtest::EditedWorld&) {});
        peak = peakMegabytes();
        state.ResumeTiming();
    }
    figures.report(state);
    state.counters["peakMB"] = peak;
}

/// A grid of 30 x 30 junctions 200 m apart whose roads (default road record)
/// are made one by one through the editor with the cells in step (no update). The time is the
/// mean of the last row's edits, each closing a cell of an almost complete
/// grid; slowestMs is the slowest of them.
void editGridBench(benchmark::State& state, bool relief)
{
    releaseKeptCell();
    constexpr int columns = 30;
    constexpr size_t lastEdits = columns - 1;
    EditingTerrain terrain(relief);
    double slowest = 0;
    size_t cells = 0;
    for (auto _ : state)
    {
        worldtest::EditedWorld world(terrain.query(), terrain.scene);
        WorldRoad::setDefaultGenParams(RoadGenParams());
        const auto roads = gridRoads(gridJunctions(world, columns, 200.0f, Vector2(1000, 1000)));
        double last = 0;
        slowest = 0;
        for (size_t k = 0; k < roads.size(); ++k)
        {
            const auto start = std::chrono::steady_clock::now();
            world.editor.createRoad(roads[k].first, roads[k].second);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (k + lastEdits < roads.size())
                continue;
            last += seconds;
            slowest = std::max(slowest, seconds);
        }
        state.SetIterationTime(last / double(lastEdits));
        cells = world.cells.size();
    }
    state.counters["slowestMs"] = slowest * 1000.0;
    state.counters["cells"] = double(cells);
}

void registerAll()
{
    for (const bool relief : {false, true})
        for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
            for (const int side : {1000, 4000, 7900})
            {
                const std::string name = cellbench::caseName(preset, side, relief);
                benchmark::RegisterBenchmark(name.c_str(), cellBench, name,
                                             WorldCell::presetGenParams(preset), Real(side), relief,
                                             cellbench::plotSpacing)
                    ->Unit(benchmark::kMillisecond);
            }
    // Generated once each; run them alone to read their peak memory (as the
    // other 7.9 km cells).
    const auto once = [](const std::string& name, const CellGenParams& params, Real side, bool relief,
                         Real spacing = cellbench::plotSpacing) {
        benchmark::RegisterBenchmark(name.c_str(), cellBench, name, params, side, relief, spacing)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    // The presets with the debug view's drawings, on the flat terrain (the
    // relief records the same lot outlines).
    for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
        once(cellbench::caseName(preset, 7900, false) + "/debug", debugging(WorldCell::presetGenParams(preset)),
             7900.0f, false);
    // Bounded by the cell's work budget, without and with the debug view's
    // drawings.
    for (const bool debug : {false, true})
    {
        const std::string suffix = debug ? "/debug" : "";
        const auto record = [debug](CellGenParams params) { return debug ? debugging(params) : params; };
        once("Cell/Worst/6000" + suffix, record(worstRecord()), 6000.0f, false);
        once("Cell/NegativePavement/7800" + suffix, record(negativePavementRecord()), 7800.0f, true);
        once("Cell/TinyBlocks/7800" + suffix, record(tinyBlocksRecord()), 7800.0f, false);
        // A cell of 1,998 km off the terrain (its roads straight, as roads
        // off the terrain are) with the tiny record, and the largest cell
        // with that record's segments a million times as long one way. Each
        // snap query of the first weighs the roads around a node a million
        // metres from the origin.
        once("Cell/HugeTinyRecord/1998000" + suffix, record(tinyRecord()), 1998000.0f, false, 1998000.0f);
        once("Cell/TinyFarAspect/7900" + suffix, record(farAspectRecord()), 7900.0f, false);
    }
    // Presets with narrower lots, which reach no cap.
    once("Cell/ManhattanLots9.5/7900", withLotWidth(CellGenParams::MANHATTAN, 9.5f), 7900.0f, false);
    once("Cell/SuburbiaLots5.5/7900", withLotWidth(CellGenParams::SUBURBIA, 5.5f), 7900.0f, false);
    // Each reaches one cap of the budget: the snap queries, the inset steps,
    // the triangulation work, the lots.
    once("Cell/Directions360/7900", manyDirectionsRecord(), 7900.0f, false);
    once("Cell/TreeInsets/7900", treeRecord(10.0f, 3.0f, 3), 7900.0f, false);
    once("Cell/TreeTriangulation/7900", treeRecord(20.0f, 5.0f, 4), 7900.0f, false);
    once("Cell/SuburbiaLots2.9/7900", withLotWidth(CellGenParams::SUBURBIA, 2.9f), 7900.0f, false);
    for (const bool relief : {false, true})
    {
        const std::string terrain = relief ? "/relief" : "/flat";
        benchmark::RegisterBenchmark(("Grid7x7" + terrain).c_str(), grid7x7Bench, relief)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("EditGrid" + terrain).c_str(), editGridBench, relief)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    // Its peak counts what the cases before it left in the process: run it
    // alone to read the world's own.
    benchmark::RegisterBenchmark("Grid100x100", grid100x100Bench)->Iterations(1)->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char** argv)
{
    HeadlessEngine::instance();
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    releaseKeptCell();
    return 0;
}
