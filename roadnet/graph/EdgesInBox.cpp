/*
 * Cuts out the part of a road graph near a ground box. around bounds a set of edges by their end
 * positions, and edgesInBox copies into a fresh graph every edge whose end-position box meets a
 * given box, copying each end vertex once and recording each copy in the caller's map.
 */
#include "roadnet/graph/EdgesInBox.h"

#include "roadnet/graph/NodeInterface.h"

#include <algorithm>

namespace
{
GroundBox boxOf(const Ogre::Vector2& a, const Ogre::Vector2& b)
{
    return GroundBox{Ogre::Vector2(std::min(a.x, b.x), std::min(a.y, b.y)),
                     Ogre::Vector2(std::max(a.x, b.x), std::max(a.y, b.y))};
}

Ogre::Vector2 groundOf(const RoadGraph& graph, RoadGraph::Vertex v)
{
    return graph[v]->getPosition2D();
}
}

GroundBox GroundBox::around(const RoadGraph& graph, const std::vector<RoadGraph::Edge>& edges)
{
    // The box starts at a real end position rather than an infinite box, so the result is a plain
    // min and max over the end positions.
    GroundBox box = boxOf(groundOf(graph, boost::source(edges.front(), graph)),
                          groundOf(graph, boost::source(edges.front(), graph)));
    for (const RoadGraph::Edge& edge : edges)
        for (const RoadGraph::Vertex v : {boost::source(edge, graph), boost::target(edge, graph)})
        {
            const Ogre::Vector2 p = groundOf(graph, v);
            box.low.makeFloor(p);
            box.high.makeCeil(p);
        }
    return box;
}

RoadGraph edgesInBox(const RoadGraph& graph, const GroundBox& box,
                     std::unordered_map<RoadGraph::Vertex, RoadGraph::Vertex>& copies)
{
    RoadGraph nearby;
    // A vertex is copied into nearby the first time a taken edge reaches it; later edges find the
    // copy in copies, so a vertex shared by several taken edges appears once.
    const auto copyOf = [&](RoadGraph::Vertex v) {
        const auto found = copies.find(v);
        if (found != copies.end())
            return found->second;
        return copies.emplace(v, boost::add_vertex(graph[v], nearby)).first->second;
    };
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::edges(graph)))
    {
        const RoadGraph::Vertex u = boost::source(edge, graph);
        const RoadGraph::Vertex v = boost::target(edge, graph);
        // An edge is judged only by the box of its two end positions, borders included: ends (0,0)
        // and (4,2) give the box (0,0)-(4,2), which meets a query box (3,1)-(9,9).
        if (boxOf(groundOf(graph, u), groundOf(graph, v)).meets(box))
            boost::add_edge(copyOf(u), copyOf(v), graph[edge], nearby);
    }
    return nearby;
}
