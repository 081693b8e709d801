// The editing operations of the 3D view: junctions and roads made, split,
// moved and deleted, as the editing tools and the document reader ask.
#include "world/WorldFrame.h"

#include "roadnet/cell/WorldCell.h"
#include "roadnet/geometry/Geometry.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <OgreException.h>

#include <algorithm>

namespace
{
using Ogre::Real;
using Ogre::Vector2;

/// A moved junction keeps this ground distance from other junctions and
/// from roads not its own; the distance within which a dissolved junction's
/// new road may not end near a third junction.
const Real clearance = 10.0f;

Real squaredDistanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b)
{
    const Vector2 ab = b - a;
    const Real length = ab.squaredLength();
    const Real t = length > 0 ? std::min(std::max((p - a).dotProduct(ab) / length, Real(0)), Real(1)) : 0;
    return p.squaredDistance(a + t * ab);
}

bool isEndOf(const WorldRoad& road, const WorldNode* node)
{
    return road.getSrcNode() == node || road.getDstNode() == node;
}

/// The junction at the other end of the road-graph edge from vertex.
WorldNode* otherEnd(const RoadGraph& graph, const RoadGraph::Edge& edge, RoadGraph::Vertex vertex)
{
    const RoadGraph::Vertex other =
        boost::source(edge, graph) == vertex ? boost::target(edge, graph) : boost::source(edge, graph);
    return dynamic_cast<WorldNode*>(graph[other]);
}
}

WorldNode* WorldFrame::createNode()
{
    WorldNode* node = addNode(false);
    setModified(true);
    return node;
}

WorldNode* WorldFrame::createPreviewNode()
{
    return addNode(true);
}

WorldNode* WorldFrame::addNode(bool preview)
{
    WorldNode* node = new WorldNode(&plotGraph, &roadGraph, sceneManager);
    node->setPreview(preview);
    nodes.push_back(node);
    return node;
}

WorldRoad* WorldFrame::createRoad(WorldNode* src, WorldNode* dst)
{
    setModified(true);
    if (!src || !dst || src == dst || src->isPreview() || dst->isPreview()
        || RoadGraph::hasRoad(roadGraph, src->getRoadGraphVertex(), dst->getRoadGraphVertex()))
        return nullptr;
    WorldRoad* road = new WorldRoad(src, dst, &plotGraph, &roadGraph, sceneManager);
    roads.push_back(road);
    return road;
}

void WorldFrame::deleteRoad(WorldRoad* road)
{
    setModified(true);
    eraseRoad(road);
}

void WorldFrame::eraseRoad(WorldRoad* road)
{
    const auto found = std::find(roads.begin(), roads.end(), road);
    if (found == roads.end())
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "The road is not a road of the view",
                    "WorldFrame::deleteRoad");
    if (highlightedRoad == road)
        highlightedRoad = nullptr;
    if (selectedRoad == road)
        selectedRoad = nullptr;
    roads.erase(found);
    delete road;
}

void WorldFrame::splitRoad(WorldNode* node, WorldRoad* road)
{
    setModified(true);
    WorldNode* source = static_cast<WorldNode*>(road->getSrcNode());
    WorldNode* target = static_cast<WorldNode*>(road->getDstNode());
    // Checked before anything changes: the two new roads must be possible.
    if (!node || node->isPreview() || node == source || node == target
        || RoadGraph::hasRoad(roadGraph, source->getRoadGraphVertex(), node->getRoadGraphVertex())
        || RoadGraph::hasRoad(roadGraph, node->getRoadGraphVertex(), target->getRoadGraphVertex()))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "A road is split at a junction of the network that is not yet joined to its ends",
                    "WorldFrame::splitRoad");
    const RoadGenParams params = road->getGenParams();
    eraseRoad(road);
    WorldRoad* first = new WorldRoad(source, node, &plotGraph, &roadGraph, sceneManager);
    roads.push_back(first);
    WorldRoad* second = new WorldRoad(node, target, &plotGraph, &roadGraph, sceneManager);
    roads.push_back(second);
    first->setGenParams(params);
    second->setGenParams(params);
}

void WorldFrame::deleteNode(WorldNode* node)
{
    if (!node->isPreview())
        setModified(true);
    const RoadGraph::Vertex vertex = node->getRoadGraphVertex();
    if (boost::out_degree(vertex, roadGraph) == 2)
        dissolveNode(node);
    while (boost::out_degree(vertex, roadGraph) > 0)
        deleteRoad(dynamic_cast<WorldRoad*>(roadGraph[*boost::out_edges(vertex, roadGraph).first]));
    if (highlightedNode == node)
        highlightedNode = nullptr;
    if (selectedNode == node)
        selectNode(nullptr);
    nodes.erase(std::find(nodes.begin(), nodes.end(), node));
    delete node;
}

void WorldFrame::dissolveNode(WorldNode* node)
{
    const RoadGraph::Vertex vertex = node->getRoadGraphVertex();
    auto edges = boost::out_edges(vertex, roadGraph);
    const RoadGraph::Edge first = *edges.first;
    const RoadGraph::Edge second = *++edges.first;
    WorldRoad* r1 = dynamic_cast<WorldRoad*>(roadGraph[first]);
    WorldRoad* r2 = dynamic_cast<WorldRoad*>(roadGraph[second]);
    WorldNode* e1 = otherEnd(roadGraph, first, vertex);
    WorldNode* e2 = otherEnd(roadGraph, second, vertex);
    // The longer road's parameters carry over; the second's on equal lengths.
    const RoadGenParams params =
        r2->getLengthSquared() < r1->getLengthSquared() ? r1->getGenParams() : r2->getGenParams();
    deleteRoad(r1);
    deleteRoad(r2);

    WorldRoad* joined = createRoad(e1, e2);
    if (!joined)
        return;
    joined->setGenParams(params);
    if (!joined->isValid())
    {
        joined->build();
        joined->setValid(true);
    }
    Vector2 end;
    WorldNode* near = nullptr;
    WorldRoad* met = nullptr;
    const SnapResult snapped = joined->snap(clearance, end, near, met);
    if (snapped == SNAP_ROAD || (snapped == SNAP_NODE && near != e1 && near != e2))
        deleteRoad(joined);
}

void WorldFrame::moveSelectedNode(const Ogre::Vector3& p)
{
    const Vector2 target(p.x, p.z);
    if (selectedNode && isClearFor(selectedNode, target))
        selectedNode->moveTo(target);
    refreshProperties();
}

bool WorldFrame::isClearFor(const WorldNode* node, const Vector2& target) const
{
    for (const WorldNode* other : nodes)
        if (other != node && !other->isPreview() && other->getPosition2D().squaredDistance(target) < clearance * clearance)
            return false;

    std::vector<RoadGraph::Edge> secondary, primary;
    std::vector<RoadGraph::Vertex> secondaryEnds, primaryEnds;
    RoadGraph::collectNearby(plotGraph, target, target, clearance, secondary, primary, secondaryEnds, primaryEnds);
    for (const RoadGraph::Edge& segment : primary)
    {
        const WorldRoad* road = dynamic_cast<const WorldRoad*>(plotGraph[segment]);
        if (!road || road->isPreview() || isEndOf(*road, node))
            continue;
        if (squaredDistanceToSegment(target, plotGraph[boost::source(segment, plotGraph)]->getPosition2D(),
                                     plotGraph[boost::target(segment, plotGraph)]->getPosition2D())
            < clearance * clearance)
            return false;
    }

    // A dead end reaches into the cell it lies in and no other.
    if (boost::out_degree(node->getRoadGraphVertex(), roadGraph) == 1)
    {
        const auto containing = [this](const Vector2& p) {
            const auto found =
                std::find_if(cells.begin(), cells.end(), [&p](const WorldCell* cell) { return cell->isInside(p); });
            return found == cells.end() ? nullptr : *found;
        };
        if (containing(node->getPosition2D()) != containing(target))
            return false;
    }
    return true;
}
