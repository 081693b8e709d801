/*
 * Builds a NearbyRoad by reading the edge's end positions, insertion numbers and primary flag from
 * the graph as it stands now.
 */
#include "roadnet/graph/NearbyRoad.h"

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadInterface.h"

NearbyRoad NearbyRoad::of(const RoadGraph& graph, const Edge& edge)
{
    const RoadGraph::Vertex source = boost::source(edge, graph);
    const RoadGraph::Vertex target = boost::target(edge, graph);
    const RoadInterface* road = graph[edge];
    return {edge, graph[source]->getPosition2D(), graph[target]->getPosition2D(), insertionNumberOf(source),
        insertionNumberOf(target), road != nullptr && road->asPrimary() != nullptr};
}
