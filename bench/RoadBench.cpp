// Primary roads over the default relief terrain, through the terrain scene
// manager's height queries as the 3D view makes them: plotting and building
// one long road, the same among many other scene objects, and dragging a
// junction inside a network.
#include "tests/world/WorldTestScene.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <random>

namespace
{
using namespace worldtest;
using Ogre::Real;
using Ogre::Vector2;

/// A 5 km road across the relief, corner to corner.
const Vector2 roadStart(1000, 1000);
const Vector2 roadEnd(1000 + 3535.5f, 1000 + 3535.5f);

/// Plots the road between two new junctions and builds the three objects;
/// the clean-up is not timed.
void plotAndBuild(benchmark::State& state, TerrainSceneManager& scene)
{
    SceneTerrain terrain(scene);
    Network net(terrain, &scene);
    for (auto _ : state)
    {
        WorldRoad* road = net.road(net.node(roadStart.x, roadStart.y), net.node(roadEnd.x, roadEnd.y));
        net.update();
        benchmark::DoNotOptimize(road->getPlottedLength());
        state.PauseTiming();
        net.clear();
        state.ResumeTiming();
    }
}

void PlotRoad(benchmark::State& state)
{
    plotAndBuild(state, reliefScene());
}
BENCHMARK(PlotRoad)->Unit(benchmark::kMillisecond);

/// Junction markers standing over the terrain, as many as given; removed
/// again when it goes.
class Crowd
{
public:
    Crowd(TerrainSceneManager& scene, int count) : scene(scene)
    {
        SceneTerrain terrain(scene);
        std::mt19937 random(17);
        std::uniform_real_distribution<Real> coordinate(0, 8000);
        for (int i = 0; i < count; ++i)
        {
            const Real x = coordinate(random);
            const Real z = coordinate(random);
            Real y = 0;
            terrain.getTerrainHeight(x, y, z);
            Ogre::SceneNode* node = scene.getRootSceneNode()->createChildSceneNode(Ogre::Vector3(x, y + 12, z));
            node->attachObject(scene.createEntity("crowd" + std::to_string(i), "node.mesh"));
            nodes.push_back(node);
        }
    }

    ~Crowd()
    {
        for (Ogre::SceneNode* node : nodes)
        {
            scene.destroyEntity(static_cast<Ogre::Entity*>(node->getAttachedObject(0)));
            scene.destroySceneNode(node);
        }
    }

private:
    TerrainSceneManager& scene;
    std::vector<Ogre::SceneNode*> nodes;
};

void PlotRoadCrowded(benchmark::State& state)
{
    TerrainSceneManager& scene = reliefScene();
    loadMedia();
    Crowd crowd(scene, 5000);
    plotAndBuild(state, scene);
}
BENCHMARK(PlotRoadCrowded)->Unit(benchmark::kMillisecond);

/// Moves the middle junction of a grid of 13 x 13 junctions 500 apart (312
/// roads) back and forth by 60 m, as a drag does, and rebuilds what became
/// stale: its four roads replotted, the junctions at their ends and their
/// roads rebuilt.
void DragJunction(benchmark::State& state)
{
    TerrainSceneManager& scene = reliefScene();
    SceneTerrain terrain(scene);
    Network net(terrain, &scene);
    const int side = 13;
    std::vector<WorldNode*> grid;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            grid.push_back(net.node(1000 + 500 * Real(column), 1000 + 500 * Real(row)));
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
        {
            WorldNode* node = grid[size_t(row * side + column)];
            if (column + 1 < side)
                net.road(node, grid[size_t(row * side + column + 1)]);
            if (row + 1 < side)
                net.road(node, grid[size_t((row + 1) * side + column)]);
        }
    net.update();
    WorldNode* dragged = grid[size_t(side * side / 2)];
    const Vector2 home = dragged->getPosition2D();
    bool away = false;
    for (auto _ : state)
    {
        away = !away;
        benchmark::DoNotOptimize(dragged->moveTo(home + (away ? Vector2(60, 40) : Vector2::ZERO)));
        net.update();
    }
    state.counters["roads"] = double(net.roads.size());
}
BENCHMARK(DragJunction)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
