#pragma once

#include "PrimaryNetwork.h"

#include "roadnet/cell/WorldCell.h"
#include "roadnet/graph/SimpleRoad.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/// A flat terrain at height 0, a headless scene, a primary network and the
/// cells made over it (deleted first). Every test starts with the name
/// counter at 0 and leaves the default record as it found it.
class CellTest : public testing::Test
{
protected:
    CellTest() : savedDefault(WorldCell::getDefaultGenParams()) { WorldCell::resetNameCounter(); }
    ~CellTest() override
    {
        cells.clear();
        WorldCell::setDefaultGenParams(savedDefault);
    }

    /// A new cell over the network, owned by the fixture.
    WorldCell& cell(const std::vector<NodeInterface*>& cycle, int displayMode = 2)
    {
        cells.push_back(std::make_unique<WorldCell>(&net.plotGraph, &net.roadGraph, cycle, displayMode));
        return *cells.back();
    }

    /// A cell over the given cycle with the given parameters.
    WorldCell& cell(const std::vector<NodeInterface*>& cycle, const CellGenParams& params, int displayMode = 2)
    {
        WorldCell& made = cell(cycle, displayMode);
        made.setGenParams(params);
        return made;
    }

    /// The secondary roads of a cell's graph, in edge order.
    static std::vector<SimpleRoad*> secondaryRoads(const WorldCell& c)
    {
        std::vector<SimpleRoad*> found;
        const RoadGraph& graph = c.getGraph();
        for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
            if (auto* road = dynamic_cast<SimpleRoad*>(graph[edge]))
                found.push_back(road);
        return found;
    }

    cellnet::HeightTerrain terrain{[](Ogre::Real, Ogre::Real) { return 0.0f; }};
    cellnet::CellScene scene;
    cellnet::PrimaryNetwork net;
    std::vector<std::unique_ptr<WorldCell>> cells;

private:
    CellGenParams savedDefault;
};
