#pragma once

#include "roadnet/cell/CellGenParams.h"
#include "world/RoadGenParams.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// A whole world as plain values: what a world document holds, and all that
/// is needed to build the world again. Junctions, roads and cells refer to
/// one another by their index in these lists.
struct WorldRecord
{
    /// The edit camera. A part that is absent leaves the camera as a fresh
    /// scene sets it up.
    struct Camera
    {
        /// The camera's position relative to its scene node.
        std::optional<Ogre::Vector3> position;
        /// The orientation of the camera's scene node relative to its
        /// parent; of unit length.
        std::optional<Ogre::Quaternion> orientation;
        /// The position of the camera's scene node relative to its parent.
        std::optional<Ogre::Vector3> nodePosition;
    };

    /// One value of the terrain's parameter tree, as text.
    struct TerrainValue
    {
        std::string name;
        std::string value;
    };

    /// One top-level group of the terrain's parameter tree with its values,
    /// both in tree order. Names the tree does not know are ignored when
    /// applied; values a group lacks keep theirs.
    struct TerrainGroup
    {
        std::string name;
        std::vector<TerrainValue> values;
    };

    /// A junction of the primary road network.
    struct Junction
    {
        /// Ground position: world x and world z. The height comes from the
        /// terrain.
        Ogre::Vector2 position;
        std::string label;
    };

    /// A primary road between two different junctions; no two roads join
    /// the same two junctions.
    struct Road
    {
        std::size_t source;
        std::size_t target;
        RoadGenParams params;
    };

    /// A city cell.
    struct Cell
    {
        /// The boundary junctions in walking order, the first not repeated
        /// at the end: at least three, all different, each joined by a road
        /// to the next and the last to the first.
        std::vector<std::size_t> cycle;
        /// The dead-end roads reaching into the cell, in the cell's order:
        /// indexes into the roads, none of them a boundary road of the
        /// cell, none twice.
        std::vector<std::size_t> filaments;
        /// Kept as stored, even when CellGenParams::canGenerate refuses it
        /// (the cell is then left ungenerated).
        CellGenParams params;
    };

    Camera camera;
    /// In tree order.
    std::vector<TerrainGroup> terrain;
    /// In the road graph's vertex order.
    std::vector<Junction> junctions;
    /// In the road graph's edge order.
    std::vector<Road> roads;
    /// In the 3D view's cell order.
    std::vector<Cell> cells;
};
