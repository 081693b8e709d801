#include "roadnet/graph/FaceGraph.h"

#include "roadnet/graph/NodeInterface.h"
#include "roadnet/memory/AddressMap.h"

#include <algorithm>
#include <numeric>

namespace
{
using Ogre::Vector2;
} // namespace

FaceGraph::FaceGraph(const RoadGraph& graph, const std::unordered_set<RoadSlot>& leftOut)
{
    const std::size_t count = boost::num_vertices(graph);
    // The numbers by the vertices' handles.
    AddressMap<Vertex> numbers;
    numbers.reserve(count);
    positions.reserve(count);
    nodes.reserve(count);
    for (RoadGraph::Vertex v : boost::make_iterator_range(boost::vertices(graph)))
    {
        numbers.set(v, Vertex(nodes.size()));
        nodes.push_back(graph[v]);
        positions.push_back(graph[v]->getPosition2D());
    }

    // The roads copied, as pairs of vertex numbers in edge order.
    std::vector<std::pair<Vertex, Vertex>> ends;
    ends.reserve(boost::num_edges(graph));
    roadObjects.reserve(boost::num_edges(graph));
    degrees.assign(count, 0);
    for (const RoadGraph::Edge& e : boost::make_iterator_range(boost::edges(graph)))
    {
        const Vertex a = *numbers.find(boost::source(e, graph));
        const Vertex b = *numbers.find(boost::target(e, graph));
        if (a == b || (!leftOut.empty() && leftOut.count(&graph[e]) != 0))
            continue;
        ends.emplace_back(a, b);
        roadObjects.push_back(graph[e]);
        ++degrees[a];
        ++degrees[b];
    }
    roads = roadNumberCount = ends.size();

    firstArm.resize(count);
    std::size_t offset = 0;
    for (std::size_t v = 0; v < count; ++v)
    {
        firstArm[v] = offset;
        offset += degrees[v];
    }
    arms.resize(offset);
    std::fill(degrees.begin(), degrees.end(), 0);
    for (Road r = 0; r < ends.size(); ++r)
    {
        const auto [a, b] = ends[r];
        armsOf(a)[degrees[a]++] = Arm{b, r};
        armsOf(b)[degrees[b]++] = Arm{a, r};
    }
    // The graph's out-edges go in the insertion order of their targets,
    // which the numbers follow.
    for (Vertex v = 0; v < count; ++v)
        std::sort(armsOf(v), armsOf(v) + degrees[v], [](const Arm& x, const Arm& y) { return x.to < y.to; });

    removed.assign(count, false);
    sortByPosition();
}

void FaceGraph::sortByPosition()
{
    sorted.resize(positions.size());
    std::iota(sorted.begin(), sorted.end(), Vertex(0));
    std::stable_sort(sorted.begin(), sorted.end(), [this](Vertex a, Vertex b) {
        const Vector2 pa = positions[a];
        const Vector2 pb = positions[b];
        return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
    });
}

FaceGraph::Road FaceGraph::road(Vertex a, Vertex b) const
{
    for (const Arm* arm = armsOf(a); arm != armsOf(a) + degrees[a]; ++arm)
        if (arm->to == b)
            return arm->road;
    return noRoad;
}

void FaceGraph::removeRoad(Vertex a, Vertex b)
{
    if (road(a, b) == noRoad)
        return;
    dropArm(a, b);
    dropArm(b, a);
    --roads;
}

void FaceGraph::dropArm(Vertex from, Vertex to)
{
    Arm* begin = armsOf(from);
    Arm* end = begin + degrees[from];
    Arm* gone = std::find_if(begin, end, [to](const Arm& arm) { return arm.to == to; });
    std::copy(gone + 1, end, gone);
    --degrees[from];
}

FaceGraph::Vertex FaceGraph::firstWithRoad() const
{
    const auto found = std::find_if(sorted.begin() + std::ptrdiff_t(next), sorted.end(),
        [this](Vertex v) { return degrees[v] > 0; });
    return found != sorted.end() ? *found : none();
}

void FaceGraph::removeVertex(Vertex v)
{
    if (removed[v])
        return;
    while (degrees[v] > 0)
        removeRoad(v, armsOf(v)->to);
    removed[v] = true;
    while (next < sorted.size() && removed[sorted[next]])
        ++next;
}
