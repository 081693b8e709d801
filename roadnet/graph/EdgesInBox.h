#pragma once

#include "roadnet/graph/RoadGraph.h"

#include <unordered_map>

/// A ground box: the points (x, z) with low.x <= x <= high.x and
/// low.y <= z <= high.y, borders included.
struct GroundBox
{
    Ogre::Vector2 low;
    Ogre::Vector2 high;

    /// The smallest box holding the ground positions of both ends of every
    /// given edge of graph; edges must not be empty.
    static GroundBox around(const RoadGraph& graph, const std::vector<RoadGraph::Edge>& edges);

    bool meets(const GroundBox& other) const
    {
        return low.x <= other.high.x && other.low.x <= high.x && low.y <= other.high.y && other.low.y <= high.y;
    }
};

/// The edges of graph whose ground boxes meet box, with their end vertices,
/// as a graph of their own carrying the same nodes and roads: edges in the
/// order of graph, vertices in the order their edges first take them.
/// copies maps each vertex of graph that was taken to its copy. Every edge
/// of graph that has a point in the box is taken, so a test of crossings
/// inside the box answers on this graph as it does on graph.
RoadGraph edgesInBox(const RoadGraph& graph, const GroundBox& box,
                     std::unordered_map<RoadGraph::Vertex, RoadGraph::Vertex>& copies);
