// The editing operations of the 3D view: junctions and roads made, split,
// moved and deleted, as the editing tools and the document reader ask, with
// the cells kept in step by the view's NetworkEditor.
#include "world/WorldFrame.h"

#include "roadnet/cell/WorldCell.h"
#include "roadnet/geometry/Geometry.h"
#include "world/WorldNode.h"
#include "world/WorldRoad.h"

#include <algorithm>

namespace
{
using Ogre::Real;
using Ogre::Vector2;

/// A moved junction keeps this ground distance from other junctions and
/// from roads not its own.
const Real clearance = NetworkEditor::clearance;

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
}

WorldNode* WorldFrame::createNode()
{
    return editor.createNode();
}

WorldNode* WorldFrame::createPreviewNode()
{
    return editor.createPreviewNode();
}

WorldRoad* WorldFrame::createRoad(WorldNode* src, WorldNode* dst)
{
    return editor.createRoad(src, dst);
}

void WorldFrame::deleteRoad(WorldRoad* road)
{
    editor.deleteRoad(road);
}

void WorldFrame::splitRoad(WorldNode* node, WorldRoad* road)
{
    editor.splitRoad(node, road);
}

void WorldFrame::deleteNode(WorldNode* node)
{
    editor.deleteNode(node);
}

void WorldFrame::forgetNode(WorldNode* node)
{
    if (highlightedNode == node)
        highlightedNode = nullptr;
    if (selectedNode == node)
        selectNode(nullptr);
}

void WorldFrame::forgetRoad(WorldRoad* road)
{
    if (highlightedRoad == road)
        highlightedRoad = nullptr;
    if (selectedRoad != road)
        return;
    selectedRoad = nullptr;
    refreshProperties();
}

void WorldFrame::forgetCell(WorldCell* cell)
{
    if (highlightedCell == cell)
        highlightedCell = nullptr;
    if (selectedCell != cell)
        return;
    selectedCell = nullptr;
    refreshProperties();
}

void WorldFrame::moveSelectedNode(const Ogre::Vector3& p)
{
    const Vector2 target(p.x, p.z);
    if (selectedNode && isClearFor(selectedNode, target))
    {
        const Ogre::Vector3 before = selectedNode->getPosition3D();
        // A junction with roads marks the document as its roads follow; one
        // without roads must mark it itself.
        if (selectedNode->moveTo(target) && selectedNode->getPosition3D() != before && !selectedNode->isPreview())
            setModified(true);
    }
    refreshProperties();
}

bool WorldFrame::isClearFor(const WorldNode* node, const Vector2& target) const
{
    for (const WorldNode* other : nodes)
        if (other != node && !other->isPreview() && other->getPosition2D().squaredDistance(target) < clearance * clearance)
            return false;

    std::vector<NearbyRoad> secondary, primary;
    std::vector<NearbyVertex> secondaryEnds, primaryEnds;
    RoadGraph::collectNearby(plotGraph, target, target, clearance, secondary, primary, secondaryEnds, primaryEnds);
    for (const NearbyRoad& nearby : primary)
    {
        const RoadGraph::Edge& segment = nearby.edge;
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
