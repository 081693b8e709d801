/*
 * Builds the compact face-extraction copy and takes it apart. The constructor numbers vertices and
 * roads through numberRoadGraph, skips loops and left-out roads, packs each vertex's arms into one
 * array with buildRoadArms and sorts the vertices by ground position. Removal only lowers a
 * vertex's live arm count, shifting the later arms down, so armsOf(v) with degrees[v] names the
 * live arms while firstArm stays fixed. sorted and next give the leftmost vertex still present.
 */
#include "roadnet/graph/FaceGraph.h"

#include "roadnet/graph/NodeInterface.h"

#include <algorithm>
#include <numeric>

namespace
{
using Ogre::Vector2;
} // namespace

FaceGraph::FaceGraph(const RoadGraph& graph, const std::unordered_set<RoadSlot>& leftOut)
{
    const std::size_t count = boost::num_vertices(graph);
    positions.reserve(count);
    nodes.reserve(count);
    // The roads copied, as pairs of vertex numbers in edge order.
    std::vector<std::pair<Vertex, Vertex>> ends;
    ends.reserve(boost::num_edges(graph));
    roadObjects.reserve(boost::num_edges(graph));
    numberRoadGraph(
        graph,
        [&](RoadGraph::Vertex v, Vertex) {
            nodes.push_back(graph[v]);
            positions.push_back(graph[v]->getPosition2D());
        },
        [&](const RoadGraph::Edge& e, Vertex a, Vertex b) {
            // Left-out roads are matched by the address of the graph's road slot for the edge; the
            // hash lookup is skipped when nothing is left out.
            if (a == b || (!leftOut.empty() && leftOut.count(&graph[e]) != 0))
                return;
            ends.emplace_back(a, b);
            roadObjects.push_back(graph[e]);
        });
    // roadNumberCount does not change after this, so road numbers stay valid indexes into
    // roadObjects while roads counts down.
    roads = roadNumberCount = ends.size();
    buildRoadArms(count, ends, firstArm, arms);
    degrees.resize(count);
    for (std::size_t v = 0; v < count; ++v)
        degrees[v] = std::uint32_t(firstArm[v + 1] - firstArm[v]);

    removed.assign(count, false);
    sortByPosition();
}

void FaceGraph::sortByPosition()
{
    sorted.resize(positions.size());
    std::iota(sorted.begin(), sorted.end(), Vertex(0));
    // The stable sort keeps vertex-number order among equal positions.
    std::stable_sort(sorted.begin(), sorted.end(), [this](Vertex a, Vertex b) {
        const Vector2 pa = positions[a];
        const Vector2 pb = positions[b];
        return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
    });
}

FaceGraph::Road FaceGraph::road(Vertex a, Vertex b) const
{
    for (const RoadArm* arm = armsOf(a); arm != armsOf(a) + degrees[a]; ++arm)
        if (arm->to == b)
            return arm->road;
    return noRoad;
}

void FaceGraph::removeRoad(Vertex a, Vertex b)
{
    // The check means dropArm always finds its arm; with parallel roads only the first arm to the
    // other end goes at each end.
    if (road(a, b) == noRoad)
        return;
    dropArm(a, b);
    dropArm(b, a);
    --roads;
}

void FaceGraph::dropArm(Vertex from, Vertex to)
{
    RoadArm* begin = armsOf(from);
    RoadArm* end = begin + degrees[from];
    RoadArm* gone = std::find_if(begin, end, [to](const RoadArm& arm) { return arm.to == to; });
    // Shifting down keeps the remaining arms in their order; the slot freed past degrees[from] is
    // simply no longer read.
    std::copy(gone + 1, end, gone);
    --degrees[from];
}

FaceGraph::Vertex FaceGraph::firstWithRoad() const
{
    // Removed vertices before next are passed at once; removed vertices further on have degree 0
    // and are passed over here.
    const auto found = std::find_if(sorted.begin() + std::ptrdiff_t(next), sorted.end(),
        [this](Vertex v) { return degrees[v] > 0; });
    return found != sorted.end() ? *found : none();
}

void FaceGraph::removeVertex(Vertex v)
{
    if (removed[v])
        return;
    // removeRoad shifts the arms down, so the first arm names a live road until the degree reaches
    // 0.
    while (degrees[v] > 0)
        removeRoad(v, armsOf(v)->to);
    removed[v] = true;
    // next only passes removed vertices at the front of sorted; one removed further on is passed
    // when next reaches it.
    while (next < sorted.size() && removed[sorted[next]])
        ++next;
}
