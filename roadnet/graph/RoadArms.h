#pragma once

#include "roadnet/graph/RoadGraph.h"
#include "roadnet/memory/AddressMap.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Compact copies of a road graph number its vertices in the graph's vertex
// order (the order of insertion) and its roads in edge order, and keep each
// vertex's roads side by side as arms, so that a walk reads a few arrays
// instead of the nodes and the graph's lists.

/// A road as seen from one of its ends: the vertex at the other end and the
/// road, by their numbers.
struct RoadArm
{
    std::uint32_t to;
    std::uint32_t road;
};

/// Calls onVertex(v, number) for each vertex of graph with its number, then
/// onRoad(edge, a, b) for each edge in edge order with the numbers of its
/// source and target.
template <class OnVertex, class OnRoad>
void numberRoadGraph(const RoadGraph& graph, OnVertex onVertex, OnRoad onRoad)
{
    AddressMap<std::uint32_t> numbers;
    numbers.reserve(boost::num_vertices(graph));
    std::uint32_t next = 0;
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(graph)))
    {
        numbers.set(v, next);
        onVertex(v, next++);
    }
    for (const RoadGraph::Edge& e : boost::make_iterator_range(boost::edges(graph)))
        onRoad(e, *numbers.find(boost::source(e, graph)), *numbers.find(boost::target(e, graph)));
}

/// The arms of count vertices for the roads with the given ends (road r
/// joins ends[r].first and ends[r].second): vertex v's arms are arms[first[v]]
/// up to arms[first[v + 1]], in the order of their neighbours' numbers, which
/// is the graph's out-edge order. A road from a vertex to itself is one arm
/// of it, as it is one out-edge.
void buildRoadArms(std::size_t count, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ends,
                   std::vector<std::size_t>& first, std::vector<RoadArm>& arms);
