#include "roadnet/graph/JunctionReader.h"

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/graph/RoadInterface.h"
#include "roadnet/memory/AddressMap.h"

#include <algorithm>

JunctionReader::JunctionReader(const RoadGraph& graph)
{
    const std::size_t count = boost::num_vertices(graph);
    AddressMap<Number> numbers;
    numbers.reserve(count);
    nodes.reserve(count);
    junctions.reserve(count);
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(graph)))
    {
        numbers.set(v, Number(nodes.size()));
        NodeInterface* node = graph[v];
        nodes.push_back(node);
        junctions.push_back({v, node->getPosition3D(), node->getPosition2D()});
    }

    // Each road's ends by number, in edge order; a road from a junction to
    // itself is one of its out-edges once.
    const std::size_t roadCount = boost::num_edges(graph);
    std::vector<std::pair<Number, Number>> ends;
    ends.reserve(roadCount);
    roads.reserve(roadCount);
    firstArm.assign(count + 1, 0);
    for (const RoadGraph::Edge& e : boost::make_iterator_range(boost::edges(graph)))
    {
        const Number a = *numbers.find(boost::source(e, graph));
        const Number b = *numbers.find(boost::target(e, graph));
        const RoadInterface* road = graph[e];
        ends.emplace_back(a, b);
        roads.push_back({e, road != nullptr ? road->getWidth() : Ogre::Real(0),
                         road != nullptr && road->asPrimary() != nullptr});
        ++firstArm[a + 1];
        if (a != b)
            ++firstArm[b + 1];
    }
    for (std::size_t j = 0; j < count; ++j)
        firstArm[j + 1] += firstArm[j];
    arms.resize(firstArm[count]);
    std::vector<std::size_t> filled(firstArm.begin(), firstArm.end() - 1);
    for (Number r = 0; r < ends.size(); ++r)
    {
        const auto [a, b] = ends[r];
        arms[filled[a]++] = Arm{b, r};
        if (a != b)
            arms[filled[b]++] = Arm{a, r};
    }
    // The graph's out-edges go in the insertion order of their targets,
    // which the numbers follow.
    for (std::size_t j = 0; j < count; ++j)
        std::sort(arms.begin() + std::ptrdiff_t(firstArm[j]), arms.begin() + std::ptrdiff_t(firstArm[j + 1]),
                  [](const Arm& x, const Arm& y) { return x.to < y.to; });
}

JunctionCorners JunctionReader::corners(std::size_t junction) const
{
    const Junction& here = junctions[junction];
    JunctionCorners::NeighbourList neighbours;
    for (std::size_t k = firstArm[junction]; k != firstArm[junction + 1]; ++k)
    {
        const Junction& to = junctions[arms[k].to];
        const Road& road = roads[arms[k].road];
        // The edge as the graph hands it out from this junction.
        const RoadGraph::Edge edge(here.vertex, to.vertex, road.edge.get_property());
        neighbours.push_back({to.vertex, edge, to.ground, to.position, road.width});
    }
    const auto degree = unsigned(firstArm[junction + 1] - firstArm[junction]);
    return JunctionCorners(here.vertex, here.position, here.ground, std::move(neighbours), degree);
}

bool JunctionReader::hasPrimaryRoad(std::size_t junction) const
{
    for (std::size_t k = firstArm[junction]; k != firstArm[junction + 1]; ++k)
        if (roads[arms[k].road].primary)
            return true;
    return false;
}
