#pragma once

// Where the buildings of a generated cell stand: inside the cell's boundary,
// and inside the outline of the block they belong to.

#include "roadnet/cell/Building.h"
#include "roadnet/cell/WorldBlock.h"
#include "roadnet/cell/WorldCell.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/NearestOnSegment.h"
#include "roadnet/graph/CycleExtraction.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace cellcheck
{
using Ogre::Vector2;
using Ogre::Vector3;

/// How far outside its block a building may reach, in metres.
constexpr double BLOCK_SLACK = 1e-3;

/// The faces of a cell's graph, each with its roads, as its block step
/// extracts them.
struct Faces
{
    NodeLists nodes;
    std::vector<RoadList> roads;
};

inline Faces facesOf(const WorldCell& cell)
{
    Faces faces;
    extractCycles(cell.getGraph(), faces.nodes, nullptr, 10000, &faces.roads);
    return faces;
}

/// The block outlines of a cell, as its block step makes them from its
/// faces (those that give an outline, in face order).
inline std::vector<std::vector<Vector2>> blockOutlines(const WorldCell& cell)
{
    const Faces faces = facesOf(cell);
    std::vector<std::vector<Vector2>> outlines;
    for (size_t i = 0; i < faces.nodes.size(); ++i)
    {
        std::vector<Vector3> polygon;
        const WorldCell::BlockOutline made = cell.computeBlockPolygon(faces.nodes[i], faces.roads[i], polygon);
        if (made != WorldCell::OUTLINE_MADE && made != WorldCell::OUTLINE_REPLACED)
            continue;
        outlines.emplace_back();
        for (const Vector3& p : polygon)
            outlines.back().push_back(toGround(p));
    }
    return outlines;
}

/// How far p lies outside the outline: 0 inside (even-odd), else its
/// distance from the nearest edge.
inline double distanceOutside(const Vector2& p, const std::vector<Vector2>& outline)
{
    if (pointInPolygon(p, outline))
        return 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < outline.size(); ++i)
        nearest = std::min(nearest, nearestOnSegment(p, outline[i], outline[(i + 1) % outline.size()]).distance);
    return nearest;
}

/// The ground points of a building, one per vertex.
inline std::vector<Vector2> buildingPoints(const Building& building)
{
    std::vector<Vector2> points;
    const ListView<float> vertices = building.getVertices();
    for (size_t v = 0; v + 2 < vertices.size(); v += MeshBuilder::FLOATS_PER_VERTEX)
        points.emplace_back(vertices[v], vertices[v + 2]);
    return points;
}

/// Where a cell's buildings stand.
struct Placement
{
    /// Buildings with a body.
    unsigned buildings = 0;
    /// Buildings with a point outside the cell.
    unsigned outsideCell = 0;
    /// Buildings with a point more than BLOCK_SLACK outside their block:
    /// of the outlines holding their first point, the one they leave least
    /// (none: infinitely far).
    unsigned outsideBlock = 0;
    /// How far the farthest of those points lies outside.
    double farthest = 0;
};

/// Where the buildings of the cell's blocks (generated, not yet built into
/// the mesh) stand.
inline Placement placementOf(const WorldCell& cell)
{
    const std::vector<std::vector<Vector2>> outlines = blockOutlines(cell);
    Placement placement;
    for (const WorldBlock* block : cell.getBlocks())
        for (const Building* building : block->getBuildings())
        {
            const std::vector<Vector2> points = buildingPoints(*building);
            if (points.empty())
                continue;
            ++placement.buildings;
            placement.outsideCell += std::any_of(points.begin(), points.end(),
                                                 [&](const Vector2& p) { return !cell.isInside(p); });
            double outside = std::numeric_limits<double>::infinity();
            for (const std::vector<Vector2>& outline : outlines)
            {
                if (distanceOutside(points.front(), outline) > BLOCK_SLACK)
                    continue;
                double leaves = 0;
                for (const Vector2& p : points)
                    leaves = std::max(leaves, distanceOutside(p, outline));
                outside = std::min(outside, leaves);
            }
            if (outside > BLOCK_SLACK)
            {
                ++placement.outsideBlock;
                placement.farthest = std::max(placement.farthest, outside);
            }
        }
    return placement;
}
} // namespace cellcheck
