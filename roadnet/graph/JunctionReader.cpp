/*
 * Copies a road graph once into flat arrays. The constructor numbers vertices in vertex order and
 * records each junction's node, vertex and both positions. It then records each road's width,
 * primary flag and end numbers. buildRoadArms turns the ends into one contiguous arm range per
 * junction, which corners and hasPrimaryRoad walk without touching the graph.
 */
#include "roadnet/graph/JunctionReader.h"

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadInterface.h"

JunctionReader::JunctionReader(const RoadGraph& graph)
{
    const std::size_t count = boost::num_vertices(graph);
    junctions.reserve(count);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ends;
    ends.reserve(boost::num_edges(graph));
    roads.reserve(boost::num_edges(graph));
    numberRoadGraph(
        graph,
        [&](RoadGraph::Vertex v, std::uint32_t) {
            NodeInterface* node = graph[v];
            // Pushed in vertex order, so a junction's index equals the number numberRoadGraph
            // passed.
            junctions.push_back({node, v, node->getPosition3D(), node->getPosition2D()});
        },
        [&](const RoadGraph::Edge& e, std::uint32_t a, std::uint32_t b) {
            const RoadInterface* road = graph[e];
            // ends[r] and roads[r] are pushed together, so an arm's road number indexes roads.
            ends.emplace_back(a, b);
            roads.push_back({e, road != nullptr ? road->getWidth() : Ogre::Real(0),
                             road != nullptr && road->asPrimary() != nullptr});
        });
    buildRoadArms(count, ends, firstArm, arms);
}

JunctionCorners JunctionReader::corners(std::size_t junction) const
{
    const Junction& here = junctions[junction];
    const auto readNeighbours = [&](JunctionCorners::NeighbourList& list) {
        for (std::size_t k = firstArm[junction]; k != firstArm[junction + 1]; ++k)
        {
            const Junction& to = junctions[arms[k].to];
            const Road& road = roads[arms[k].road];
            // The edge as the graph hands it out from this junction.
            const RoadGraph::Edge edge(here.vertex, to.vertex, road.edge.get_property());
            list.push_back({to.vertex, edge, to.ground, to.position, road.width});
        }
    };
    // The size of the junction's arm range: with firstArm[j] at 5 and firstArm[j + 1] at 8, the
    // junction has 3 neighbours.
    const auto degree = unsigned(firstArm[junction + 1] - firstArm[junction]);
    return JunctionCorners(here.vertex, here.position, here.ground, readNeighbours, degree);
}

bool JunctionReader::hasPrimaryRoad(std::size_t junction) const
{
    for (std::size_t k = firstArm[junction]; k != firstArm[junction + 1]; ++k)
        if (roads[arms[k].road].primary)
            return true;
    return false;
}
