// File > New on a world of many small cells in the real main window: a grid
// of columns x columns junctions 75 m apart with a Manhattan cell over each
// square, built as an opened document builds it and grown by one update,
// then closed by the New command. Needs an X server: run under xvfb-run.

#include "tests/windowed/ViewWindow.h"

#include "document/BuildWorld.h"
#include "roadnet/cell/WorldCell.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
/// columns x columns junctions 75 m apart from (200, 200), by rows of
/// constant z; the roads of each row, then up to the next row; a cell over
/// every square, walked as the stored documents of such grids walk it.
WorldRecord smallCellGrid(std::size_t columns)
{
    WorldRecord world;
    const auto at = [columns](std::size_t i, std::size_t j) { return j * columns + i; };
    for (std::size_t j = 0; j < columns; ++j)
        for (std::size_t i = 0; i < columns; ++i)
            world.junctions.push_back({Ogre::Vector2(200.0f + 75.0f * float(i), 200.0f + 75.0f * float(j)),
                                       std::to_string(at(i, j))});
    for (std::size_t j = 0; j < columns; ++j)
        for (std::size_t i = 0; i < columns; ++i)
        {
            if (i + 1 < columns)
                world.roads.push_back({at(i, j), at(i + 1, j), RoadGenParams()});
            if (j + 1 < columns)
                world.roads.push_back({at(i, j), at(i, j + 1), RoadGenParams()});
        }
    const CellGenParams manhattan = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    for (std::size_t j = 0; j + 1 < columns; ++j)
        for (std::size_t i = 0; i + 1 < columns; ++i)
            world.cells.push_back({{at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), at(i, j)}, {}, manhattan});
    return world;
}

/// The time is the New command alone; the world before it is built and
/// grown untimed.
void closeWorld(benchmark::State& state)
{
    WorldFrame& view = viewtest::ViewWindow::view();
    const WorldRecord world = smallCellGrid(std::size_t(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        buildWorld(view, world, "");
        view.update();
        state.counters["cells"] = double(view.getCells().size());
        state.ResumeTiming();
        viewtest::ViewWindow::newDocument();
    }
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    viewtest::ViewWindow::open();
    // The program has one render window. The test engine's own window is no
    // longer drawn, and a frame of the view makes the view's context current
    // for good: the software driver under Xvfb would otherwise keep every
    // buffer made under one context and freed under the other, and make each
    // later freeing look through all of them.
    WindowedEngine::instance().window().setAutoUpdated(false);
    viewtest::ViewWindow::view().update();
    // 3,481 and 9,801 cells.
    benchmark::RegisterBenchmark("CloseWorld", closeWorld)
        ->Arg(60)
        ->Arg(100)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    viewtest::ViewWindow::close();
    return 0;
}
