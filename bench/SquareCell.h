#pragma once

// The cell benchmark's cases: one square city cell of a given side with one
// preset, on a flat terrain or on the relief of the default heightmap, its
// boundary roads plotted as the road plotter does. Shared by the cell
// benchmark and the cell digest tool.

#include "roadnet/cell/WorldCell.h"
#include "tests/roadnet/PrimaryNetwork.h"
#include "world/terrain/HeightGrid.h"

#include <OgreImage.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace cellbench
{
using cellnet::HeightTerrain;
using Ogre::Real;
using Ogre::Vector2;

/// Points of a plotted road lie this far apart, as the road plotter places them.
constexpr Real plotSpacing = 14.0f;
/// The side of the default document's terrain, which starts at 0 on both axes.
constexpr Real terrainSide = 8000.0f;

/// The lower left corner of a cell of that side: 1500 on both axes, or, for a
/// cell too large to fit there, the corner that centres it on the terrain.
inline Vector2 cellOrigin(Real side)
{
    const Real corner = 1500.0f + side <= terrainSide ? 1500.0f : (terrainSide - side) / 2;
    return Vector2(corner, corner);
}

/// The default document's terrain: terrain1.png over terrainSide x terrainSide, 1200 high.
inline std::shared_ptr<HeightGrid> reliefGrid()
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
        return std::make_shared<HeightGrid>(side, side, std::move(heights), terrainSide, terrainSide);
    }();
    return grid;
}

inline std::unique_ptr<HeightTerrain> makeTerrain(bool relief)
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
        terrainSide);
}

/// A square of the given side whose roads are plotted through points
/// spacing apart, counter-clockwise (a spacing of the side or more leaves
/// them straight, as roads off the terrain are).
inline std::vector<NodeInterface*> plottedSquare(cellnet::PrimaryNetwork& net, Real side,
                                                 Real spacing = plotSpacing)
{
    const Vector2 origin = cellOrigin(side);
    const Vector2 corners[4] = {origin, origin + Vector2(side, 0), origin + Vector2(side, side),
                                origin + Vector2(0, side)};
    std::vector<cellnet::StubJunction*> junctions;
    for (const Vector2& corner : corners)
        junctions.push_back(&net.junction(corner.x, corner.y));
    const int steps = int(std::ceil(side / spacing));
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

/// The name of a case: "Cell/<preset>/<side>/flat" or ".../relief".
inline std::string caseName(unsigned preset, int side, bool relief)
{
    return "Cell/" + CellGenParams::presetName(preset) + "/" + std::to_string(side) + (relief ? "/relief" : "/flat");
}

/// One case: the terrain (installed while it lives), a headless scene, the
/// square plotted through points spacing apart and its cell (display mode
/// 2) with the preset's record.
class SquareCell
{
public:
    SquareCell(unsigned preset, Real side, bool relief, Real spacing = plotSpacing)
        : terrain(makeTerrain(relief)),
          cell(&net.plotGraph, &net.roadGraph, plottedSquare(net, side, spacing), 2)
    {
        cell.setGenParams(WorldCell::presetGenParams(preset));
    }

    /// Grows the roads and blocks and builds the meshes, as the view does.
    void generate()
    {
        cell.updateRoads();
        cell.updateBlocks();
        cell.build();
    }

    std::unique_ptr<HeightTerrain> terrain;
    cellnet::CellScene scene;
    cellnet::PrimaryNetwork net;
    WorldCell cell;
};
} // namespace cellbench
