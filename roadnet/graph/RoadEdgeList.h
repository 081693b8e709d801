#pragma once

#include "roadnet/graph/EdgeGrid.h"
#include "roadnet/memory/PoolAllocator.h"

#include <boost/graph/adjacency_list.hpp>

#include <list>
#include <utility>

/// The list of all edges of a road graph, oldest first, that keeps an
/// EdgeGrid of its roads in step with every edge added or removed, whichever
/// operation of the graph does it. Its nodes come from a NodePool.
///
/// It offers only the list operations the graph library uses; any other
/// change of the list would bypass the grid, so it does not compile.
template <class ListEdge>
class RoadEdgeList : private std::list<ListEdge, PoolAllocator<ListEdge>>
{
    typedef std::list<ListEdge, PoolAllocator<ListEdge>> List;

public:
    using typename List::const_iterator;
    using typename List::const_reference;
    using typename List::difference_type;
    using typename List::iterator;
    using typename List::reference;
    using typename List::size_type;
    using typename List::value_type;

    using List::begin;
    using List::empty;
    using List::end;
    using List::size;

    RoadEdgeList() = default;
    /// The same edges; the copy's grid starts asleep.
    RoadEdgeList(const RoadEdgeList& other) : List(other) {}
    RoadEdgeList& operator=(const RoadEdgeList& other)
    {
        grid.clear();
        List::operator=(other);
        return *this;
    }

    void push_back(const value_type& edge)
    {
        List::push_back(edge);
        noteAdded();
    }
    void push_back(value_type&& edge)
    {
        List::push_back(std::move(edge));
        noteAdded();
    }
    iterator erase(iterator position)
    {
        grid.removing(&position->get_property());
        return List::erase(position);
    }
    void clear()
    {
        grid.clear();
        List::clear();
    }

    /// The grid of the roads; a cache that queries of a const graph update.
    EdgeGrid& roadGrid() const { return grid; }

private:
    void noteAdded()
    {
        ListEdge& edge = List::back();
        grid.added(EdgeGrid::Edge(edge.m_source, edge.m_target, &edge.get_property()));
    }

    mutable EdgeGrid grid;
};

/// Edge list selector for RoadEdgeList.
struct RoadEdgeListS
{
};

namespace boost
{
template <class ValueType>
struct container_gen<RoadEdgeListS, ValueType>
{
    typedef RoadEdgeList<ValueType> type;
};
}

// The graph library asks these of its containers; found by argument-dependent
// lookup.

template <class ListEdge>
boost::graph_detail::back_insertion_sequence_tag container_category(const RoadEdgeList<ListEdge>&)
{
    return boost::graph_detail::back_insertion_sequence_tag();
}

template <class ListEdge>
boost::graph_detail::stable_tag iterator_stability(const RoadEdgeList<ListEdge>&)
{
    return boost::graph_detail::stable_tag();
}
