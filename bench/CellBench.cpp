// One square city cell of 1 km and of 4 km side generated completely (road
// growth, blocks, lots, buildings, both meshes) with each preset, on a flat
// terrain and then on the relief of the default heightmap.
#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldCell.h"
#include "roadnet/graph/SimpleRoad.h"
#include "tests/roadnet/PrimaryNetwork.h"
#include "world/terrain/HeightGrid.h"

#include <OgreImage.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using cellnet::HeightTerrain;
using Ogre::Real;
using Ogre::Vector2;

/// Points of a plotted road lie this far apart, as the road plotter places them.
constexpr Real plotSpacing = 14.0f;
/// The lower left corner of every cell.
const Vector2 cellOrigin(1500, 1500);

/// The default document's terrain: terrain1.png over 8000 x 8000, 1200 high.
std::shared_ptr<HeightGrid> reliefGrid()
{
    static std::shared_ptr<HeightGrid> grid = [] {
        HeadlessEngine::instance();
        Ogre::Image image;
        image.load(Ogre::DataStreamPtr(new Ogre::FileStreamDataStream(
                       new std::ifstream("./Media/materials/textures/terrain1.png", std::ios::binary))),
                   "png");
        const int side = int(image.getWidth());
        std::vector<float> heights(size_t(side) * size_t(side));
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
                heights[size_t(row) * size_t(side) + size_t(column)] =
                    image.getColourAt(size_t(column), size_t(row), 0).r * 1200.0f;
        return std::make_shared<HeightGrid>(side, side, std::move(heights), 8000.0f, 8000.0f);
    }();
    return grid;
}

std::unique_ptr<HeightTerrain> makeTerrain(bool relief)
{
    if (!relief)
        return std::make_unique<HeightTerrain>([](Real, Real) { return 0.0f; });
    std::shared_ptr<HeightGrid> grid = reliefGrid();
    return std::make_unique<HeightTerrain>(
        [grid](Real x, Real z) {
            Real y = 0;
            grid->getHeight(x, z, y);
            return y;
        },
        8000.0f);
}

/// A square of the given side whose roads are plotted through points
/// plotSpacing apart, counter-clockwise.
std::vector<NodeInterface*> plottedSquare(cellnet::PrimaryNetwork& net, Real side)
{
    const Vector2 corners[4] = {cellOrigin, cellOrigin + Vector2(side, 0), cellOrigin + Vector2(side, side),
                                cellOrigin + Vector2(0, side)};
    std::vector<cellnet::StubJunction*> junctions;
    for (const Vector2& corner : corners)
        junctions.push_back(&net.junction(corner.x, corner.y));
    const int steps = int(std::ceil(side / plotSpacing));
    for (size_t i = 0; i < 4; ++i)
    {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % 4];
        std::vector<Vector2> inner;
        for (int k = 1; k < steps; ++k)
            inner.push_back(a + (b - a) * (Real(k) / Real(steps)));
        net.road(*junctions[i], *junctions[(i + 1) % 4], inner);
    }
    return std::vector<NodeInterface*>(junctions.begin(), junctions.end());
}

/// The grown roads of a cell's graph, without the installed primary segments.
size_t secondaryRoadCount(const RoadGraph& graph)
{
    size_t count = 0;
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
        count += dynamic_cast<SimpleRoad*>(graph[edge]) != nullptr;
    return count;
}

void cellBench(benchmark::State& state, unsigned preset, Real side, bool relief)
{
    const std::unique_ptr<HeightTerrain> terrain = makeTerrain(relief);
    cellnet::CellScene scene;
    cellnet::PrimaryNetwork net;
    const std::vector<NodeInterface*> cycle = plottedSquare(net, side);
    WorldCell cell(&net.plotGraph, &net.roadGraph, cycle, 2);
    cell.setGenParams(WorldCell::presetGenParams(preset));

    unsigned buildings = 0;
    for (auto _ : state)
    {
        const unsigned before = Building::buildCount;
        cell.updateRoads();
        cell.updateBlocks();
        cell.build();
        buildings = Building::buildCount - before;
    }
    state.counters["roads"] = double(secondaryRoadCount(cell.getGraph()));
    state.counters["buildings"] = double(buildings);
}

void registerAll()
{
    for (const bool relief : {false, true})
        for (unsigned preset = 0; preset < CellGenParams::PRESET_COUNT; ++preset)
            for (const int side : {1000, 4000})
            {
                const std::string name = "Cell/" + CellGenParams::presetName(preset) + "/" + std::to_string(side) +
                                         (relief ? "/relief" : "/flat");
                benchmark::RegisterBenchmark(name.c_str(), cellBench, preset, Real(side), relief)
                    ->Unit(benchmark::kMillisecond);
            }
}
} // namespace

int main(int argc, char** argv)
{
    HeadlessEngine::instance();
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
