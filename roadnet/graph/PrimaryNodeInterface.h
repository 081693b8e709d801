#pragma once

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadGraph.h"

/// A junction of the primary road network as the road network sees it: a
/// node of the plot graph (NodeInterface::vertex is its plot-graph vertex)
/// that is also a vertex of the world's road graph, the graph of one edge per
/// primary road. The 3D view's junction implements it.
class PrimaryNodeInterface : public NodeInterface
{
public:
    using NodeInterface::NodeInterface;

    /// The junction's vertex in the road graph; never its plot-graph vertex.
    virtual RoadGraph::Vertex getRoadGraphVertex() const = 0;
};
