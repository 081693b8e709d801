#pragma once

#include <boost/graph/detail/edge.hpp>
#include <boost/graph/graph_traits.hpp>

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstdint>

class RoadGraph;

/// A road of a road graph as a nearby-road query hands it out: its edge, the
/// ground positions and insertion numbers of its ends, and whether it is
/// primary, read when the road was filed (see EdgeGrid), so that the tests
/// of a query need not ask the nodes and roads again.
struct NearbyRoad
{
    typedef boost::detail::edge_desc_impl<boost::undirected_tag, void*> Edge;

    /// The road as the graph holds it now (an edge without a road counts as
    /// secondary).
    static NearbyRoad of(const RoadGraph& graph, const Edge& edge);

    Edge edge;
    /// Ground positions of the edge's source and target.
    Ogre::Vector2 a;
    Ogre::Vector2 b;
    /// Insertion numbers of the edge's source and target.
    std::uint64_t sourceNumber;
    std::uint64_t targetNumber;
    /// The road is a PrimaryRoadInterface.
    bool primary;
};
