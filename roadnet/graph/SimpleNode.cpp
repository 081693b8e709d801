/*
 * SimpleNode is a road-graph node that stores its own 3D position. Its ground setters place it on
 * the terrain, raised by heightAboveTerrain. It keeps one corner pair for each road that meets it,
 * keyed by the address of that edge's road slot. computeCorners rebuilds those pairs and the
 * junction mesh from a JunctionCorners, and addToMesh hands the mesh to a MeshBuilder.
 */
#include "roadnet/graph/SimpleNode.h"

#include "roadnet/graph/JunctionCorners.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/TerrainQuery.h"

#include <OgreLogManager.h>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

// The road slot address is the same for both handles of one edge, whatever their direction, so it
// serves as a stable key for that road.
const void* slotOf(const RoadGraph::Edge& edge)
{
    return edge.get_property();
}
}

SimpleNode::SimpleNode(RoadGraph* graph) : SimpleNode(graph, Vector3::ZERO)
{
}

SimpleNode::SimpleNode(RoadGraph* graph, const Vector3& position)
    : NodeInterface(graph), position(position)
{
}

// The node starts at zero; if the terrain gives no height at groundPoint, it stays there.
SimpleNode::SimpleNode(RoadGraph* graph, const Vector2& groundPoint) : SimpleNode(graph)
{
    setPosition2D(groundPoint);
}

SimpleNode::SimpleNode(RoadGraph* graph, Real x, Real z) : SimpleNode(graph)
{
    setPosition2D(x, z);
}

Vector2 SimpleNode::getPosition2D() const
{
    return Vector2(position.x, position.z);
}

Vector3 SimpleNode::getPosition3D() const
{
    return position;
}

// When there is no terrain query or no height at (x, z), the result is false and the position is
// left unchanged.
bool SimpleNode::setPosition2D(Real x, Real z)
{
    TerrainQuery* terrain = TerrainQuery::get();
    Real height;
    if (terrain == nullptr || !terrain->getTerrainHeight(x, height, z))
        return false;
    setPosition3D(x, height + heightAboveTerrain, z);
    return true;
}

bool SimpleNode::setPosition2D(const Vector2& pos)
{
    return setPosition2D(pos.x, pos.y);
}

void SimpleNode::setPosition3D(Real x, Real y, Real z)
{
    position = Vector3(x, y, z);
}

std::pair<Vector3, Vector3> SimpleNode::getJunctionCorners(RoadGraph::Edge road)
{
    // A road with no stored corners gets the node's own position twice; the error is logged only
    // when a log manager exists.
    if (const CornerPair* found = cornersOf(slotOf(road)))
        return *found;
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Error: SimpleNode road not found.", Ogre::LML_CRITICAL);
    return {position, position};
}

void SimpleNode::computeCorners()
{
    const JunctionCorners junction(*graph, vertex, position, getDegree());
    computeCorners(junction, hasPrimaryRoad());
}

void SimpleNode::computeCorners(const JunctionCorners& junction, bool primaryRoad)
{
    // The old corners and mesh are dropped first, so arms that have gone leave no stale entries.
    corners.clear();
    vertices.clear();
    indices.clear();
    corners.reserve(junction.getArms().size());
    for (const JunctionCorners::Arm& arm : junction.getArms())
        setCorners(slotOf(arm.edge), junction.cornersOf(arm));
    // Where a cell's road meets a primary road, the primary road's surface
    // covers the junction.
    if (!primaryRoad)
        junction.appendFan(position, vertices, indices);
}

SimpleNode::CornerPair* SimpleNode::cornersOf(const void* slot)
{
    // This is a linear search, and the returned pointer is invalidated when corners grows.
    for (auto& entry : corners)
        if (entry.first == slot)
            return &entry.second;
    return nullptr;
}

void SimpleNode::setCorners(const void* slot, const CornerPair& pair)
{
    if (CornerPair* found = cornersOf(slot))
        *found = pair;
    else
        corners.emplace_back(slot, pair);
}

void SimpleNode::addToMesh(MeshBuilder& builder, const Ogre::Material* material) const
{
    builder.addGeometry(material, &vertices, &indices);
}

bool SimpleNode::hasPrimaryRoad() const
{
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::out_edges(vertex, *graph)))
    {
        // An edge whose road is still null, because it is being created, never counts as primary.
        const RoadInterface* road = (*graph)[edge];
        if (road != nullptr && road->asPrimary() != nullptr)
            return true;
    }
    return false;
}
