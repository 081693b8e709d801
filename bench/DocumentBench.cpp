// World documents and COLLADA export of a 7 x 7 grid of Manhattan cells of
// 700 m in the real main window: saving, opening (reading, building and the
// first update, which grows every cell) and exporting. Needs an X server:
// run under xvfb-run.

#include "tests/windowed/ViewWindow.h"

#include "document/ColladaDoc.h"
#include "document/WorldDocumentIO.h"
#include "roadnet/cell/WorldCell.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Each benchmark writes its files into one temporary folder named after the process id, so
// concurrent runs do not share files; the static keeps the path the same across calls, and main
// creates the folder before the runs and removes it afterwards.
const fs::path& folder()
{
    static const fs::path path = fs::temp_directory_path() / ("vellumar-docbench-" + std::to_string(::getpid()));
    return path;
}

std::string inFolder(const std::string& name)
{
    return (folder() / name).string();
}

/// 8 x 8 junctions 700 apart, joined row by row through the view's editing
/// operations (which make the 49 cells), all grown by one update.
void makeGrid(WorldFrame& view)
{
    // The defaults are set before any road exists, so every cell the editing operations create
    // takes the Manhattan preset.
    WorldRoad::setDefaultGenParams(RoadGenParams());
    WorldCell::setDefaultGenParams(WorldCell::presetGenParams(CellGenParams::MANHATTAN));
    viewtest::ViewWindow::command(wxID_NEW);
    const int side = 8;
    std::vector<WorldNode*> grid;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            WorldNode* node = view.createNode();
            // The eight columns fall at 1000 to 5900 (1000 + 700 × 7), and the rows likewise.
            node->setPosition2D(1000.0f + 700.0f * Ogre::Real(i), 1000.0f + 700.0f * Ogre::Real(j));
            grid.push_back(node);
        }
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            WorldNode* node = grid[std::size_t(j * side + i)];
            // Right and lower neighbours only: 8 × 7 × 2 = 112 roads, enclosing 7 × 7 = 49
            // squares.
            if (i + 1 < side)
                view.createRoad(node, grid[std::size_t(j * side + i + 1)]);
            if (j + 1 < side)
                view.createRoad(node, grid[std::size_t((j + 1) * side + i)]);
        }
    view.update();
}

/// The peak resident memory of the process so far, in bytes (VmHWM).
double peakResidentBytes()
{
    // Each status line is a key followed by its value; VmHWM is given in kilobytes.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        double kilobytes = 0;
        if (key == "VmHWM:" && status >> kilobytes)
            return kilobytes * 1024.0;
        // Skips the rest of any other line so the next read starts on a key; a status without
        // VmHWM gives 0.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

void saveWorld(benchmark::State& state)
{
    WorldFrame& view = viewtest::ViewWindow::view();
    std::string error;
    for (auto _ : state)
        if (!saveWorldDocument(view, inFolder("grid.vrx"), error))
            state.SkipWithError(error.c_str());
    // The size is that of the file left by the last iteration.
    state.counters["bytes"] = double(fs::file_size(inFolder("grid.vrx")));
}

void loadWorld(benchmark::State& state)
{
    WorldFrame& view = viewtest::ViewWindow::view();
    std::string error;
    // Saved once, untimed, from the grid built in main; each timed iteration then replaces the
    // world with it and grows it again.
    if (!saveWorldDocument(view, inFolder("load.vrx"), error))
        state.SkipWithError(error.c_str());
    for (auto _ : state)
    {
        if (!openWorldDocument(view, inFolder("load.vrx"), error))
            state.SkipWithError(error.c_str());
        view.update();
    }
    state.counters["cells"] = double(view.getCells().size());
}

void exportWorld(benchmark::State& state)
{
    WorldFrame& view = viewtest::ViewWindow::view();
    // peakGrowth counts only how far the export raised the process's high-water mark, so it is 0
    // when the export stays below an earlier peak.
    const double peakBefore = peakResidentBytes();
    for (auto _ : state)
    {
        ColladaDoc doc(inFolder("grid.dae"));
        view.exportScene(&doc);
        if (!doc.save())
            state.SkipWithError("the export could not be saved");
    }
    state.counters["bytes"] = double(fs::file_size(inFolder("grid.dae")));
    state.counters["peakGrowth"] = peakResidentBytes() - peakBefore;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    fs::create_directories(folder());
    viewtest::ViewWindow::open();
    // Built once before any benchmark, so all three work on this grid.
    makeGrid(viewtest::ViewWindow::view());
    benchmark::RegisterBenchmark("SaveWorld", saveWorld)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadWorld", loadWorld)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ExportWorld", exportWorld)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    viewtest::ViewWindow::close();
    fs::remove_all(folder());
    return 0;
}
