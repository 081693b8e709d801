#pragma once

#include "roadnet/graph/JunctionCorners.h"
#include "roadnet/graph/RoadArms.h"
#include "roadnet/graph/RoadGraph.h"

#include <OgreVector.h>

#include <cstddef>
#include <vector>

class NodeInterface;

/// Every junction of a road graph read once, for the corners of all of them.
///
/// Finding one junction's corners from the graph follows a chain of handles
/// for each neighbour (its out-edge, the neighbour's vertex, its node, the
/// road); in a large network each link lies out of the cache. This copy reads
/// the nodes in the graph's vertex order and the roads in its edge order,
/// each once, and keeps what the corners need side by side: a junction's
/// neighbours then come from a few arrays.
///
/// Junctions are numbered in the graph's vertex order; a junction's
/// neighbours come in the graph's out-edge order, that of their insertion.
/// The copy is of the graph as it was read: change the graph and read it
/// again.
class JunctionReader
{
public:
    explicit JunctionReader(const RoadGraph& graph);

    std::size_t size() const { return junctions.size(); }
    NodeInterface* node(std::size_t junction) const { return junctions[junction].node; }
    /// The corners of the junction, as JunctionCorners finds them from the
    /// graph.
    JunctionCorners corners(std::size_t junction) const;
    /// Whether one of the junction's roads is a primary road.
    bool hasPrimaryRoad(std::size_t junction) const;

private:
    struct Junction
    {
        NodeInterface* node;
        RoadGraph::Vertex vertex;
        Ogre::Vector3 position;
        Ogre::Vector2 ground;
    };
    struct Road
    {
        RoadGraph::Edge edge;
        Ogre::Real width;
        bool primary;
    };
    std::vector<Junction> junctions;
    std::vector<Road> roads;
    /// Junction j's arms are arms[firstArm[j]] up to arms[firstArm[j + 1]].
    std::vector<std::size_t> firstArm;
    std::vector<RoadArm> arms;
};
