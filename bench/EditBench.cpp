// Editing in the 3D view, over the default relief terrain: picking a road
// under the mouse in a network of about 2,000 roads, and the add-node
// preview replotted for one mouse move.
#include "app/tools/ToolNodeAdd.h"
#include "tests/tools/StubView.h"
#include "tests/world/WorldTestScene.h"
#include "world/RoadPick.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

namespace
{
using namespace worldtest;
using Ogre::Real;
using Ogre::Vector3;

/// A grid of 32 x 32 junctions 200 apart, each joined to its right and lower
/// neighbour: 1,984 roads, built.
void buildGrid(Network& net)
{
    const int side = 32;
    std::vector<WorldNode*> grid;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            grid.push_back(net.node(900 + 200 * Real(column), 900 + 200 * Real(row)));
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
}

/// A pick through the ray of a camera placed as the view's after a new
/// document (1000 behind its node over the terrain's centre, looking down),
/// aimed at the middle of a road near the centre.
void PickRoad(benchmark::State& state)
{
    TerrainSceneManager& scene = reliefScene();
    SceneTerrain terrain(scene);
    Network net(terrain, &scene);
    buildGrid(net);

    WorldRoad* target = net.roads[net.roads.size() / 2];
    const Vector3 aim = target->getMidPoint();
    Ogre::Camera* camera = scene.createCamera("EditBenchCamera");
    Ogre::SceneNode* node = scene.getRootSceneNode()->createChildSceneNode(aim + Vector3(600, 800, 0));
    node->attachObject(camera);
    node->lookAt(aim, Ogre::Node::TS_WORLD);
    const Ogre::Ray ray = camera->getCameraToViewportRay(0.5f, 0.5f);
    Ogre::RaySceneQuery* query = scene.createRayQuery(ray, 0xFFFFFFFF);
    // The bounding boxes the query tests are those of the last frame.
    scene.getRootSceneNode()->_update(true, false);

    WorldRoad* picked = nullptr;
    for (auto _ : state)
    {
        picked = pickRoadAlongRay(*query, ray, net.roads, net.plotGraph);
        benchmark::DoNotOptimize(picked);
    }
    if (picked != target)
        state.SkipWithError("the road under the ray was not picked");
    state.counters["roads"] = double(net.roads.size());
    scene.destroyQuery(query);
    scene.destroySceneNode(node);
    scene.destroyCamera(camera);
}
BENCHMARK(PickRoad)->Unit(benchmark::kMicrosecond);

/// One mouse move of the add-node tool with a junction selected: the preview
/// road, 3 km long, is replotted to the new mouse position and built, then
/// the view updates. The mouse alternates between two points 3 km from the
/// selected junction.
void PreviewMove(benchmark::State& state)
{
    TerrainSceneManager& scene = reliefScene();
    SceneTerrain terrain(scene);
    Network net(terrain, &scene);
    toolstest::StubView view(net);
    ToolNodeAdd tool(&view, NavigationCursors(), &scene, &net.plotGraph, &net.roadGraph);
    tool.activate();
    view.selectedNode = net.node(2000, 2000);

    toolstest::Mouse mouse;
    bool across = false;
    for (auto _ : state)
    {
        across = !across;
        mouse.x = across ? 5000 : 2000;
        mouse.y = across ? 2000 : 5000;
        wxMouseEvent event = mouse.event();
        tool.OnMouseMove(event);
    }
    if (!tool.getPreviewRoad())
        state.SkipWithError("no preview road");
    else
        state.counters["segments"] = double(tool.getPreviewRoad()->getSegments().size());
    tool.deactivate();
}
BENCHMARK(PreviewMove)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
