#pragma once

#include "roadnet/memory/PoolAllocator.h"

#include <boost/graph/adjacency_list.hpp>

#include <cstdint>
#include <set>

/// Where a vertex of a road graph stands in the order of insertion: a running
/// number drawn when the vertex is created. Numbers only grow, so within one
/// graph they follow the vertex list (the order of insertion, whatever was
/// removed since), and a copy of a graph, whose vertices are created in the
/// original's list order, keeps the original's order. Nothing reads the
/// numbers themselves; only their order counts.
struct InsertionNumber
{
    InsertionNumber();

    std::uint64_t value;
};

/// The interior vertex property holding a vertex's InsertionNumber.
struct vertex_insertion_t
{
    typedef boost::vertex_property_tag kind;
};

/// The insertion number of the vertex with the given handle; 0, below every
/// vertex, for the null handle. Defined with the graph type.
inline std::uint64_t insertionNumberOf(const void* vertex);

/// Orders the out-edges of a vertex by the insertion numbers of their
/// targets, so that neighbours come in the order in which they were added to
/// the graph rather than in the order of their heap addresses.
struct ByTargetInsertion
{
    template <class StoredEdge>
    bool operator()(const StoredEdge& a, const StoredEdge& b) const
    {
        return insertionNumberOf(a.get_target()) < insertionNumberOf(b.get_target());
    }
};

/// Out-edge container selector: an ordered set by ByTargetInsertion, so at
/// most one edge joins two vertices, its nodes from a NodePool.
struct InsertionOrderedSetS
{
};

namespace boost
{
template <class ValueType>
struct container_gen<InsertionOrderedSetS, ValueType>
{
    typedef std::set<ValueType, ByTargetInsertion, PoolAllocator<ValueType>> type;
};

template <>
struct parallel_edge_traits<InsertionOrderedSetS>
{
    typedef disallow_parallel_edge_tag type;
};
}
