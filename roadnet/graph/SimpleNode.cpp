#include "roadnet/graph/SimpleNode.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/graph/CycleExtraction.h"
#include "roadnet/graph/PrimaryRoadInterface.h"
#include "roadnet/graph/TerrainQuery.h"
#include "roadnet/scene/FlatVertex.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <vector>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;

const void* slotOf(const RoadGraph::Edge& edge)
{
    return edge.get_property();
}

Real groundDot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.z * b.z;
}
}

bool SimpleNode::findOddRoad(const Real (&widths)[3], const Vector3 (&directions)[3], int& odd)
{
    if (widths[0] == widths[1] && widths[1] == widths[2])
    {
        const Real d01 = groundDot(directions[0], directions[1]);
        const Real d12 = groundDot(directions[1], directions[2]);
        const Real d20 = groundDot(directions[2], directions[0]);
        if (d20 <= d12)
            odd = d01 <= d20 ? 2 : 1;
        else
            odd = d12 < d01 ? 0 : 2;
        return true;
    }
    if (widths[0] == widths[1])
        odd = 2;
    else if (widths[1] == widths[2])
        odd = 0;
    else if (widths[2] == widths[0])
        odd = 1;
    else
        return false;
    return true;
}

SimpleNode::SimpleNode(RoadGraph* graph) : SimpleNode(graph, Vector3::ZERO)
{
}

SimpleNode::SimpleNode(RoadGraph* graph, const Vector3& position)
    : NodeInterface(graph), position(position)
{
}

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
    const auto found = corners.find(slotOf(road));
    if (found != corners.end())
        return found->second;
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Error: SimpleNode road not found.", Ogre::LML_CRITICAL);
    return {position, position};
}

void SimpleNode::computeCorners()
{
    corners.clear();
    vertices.clear();
    indices.clear();
    switch (getDegree())
    {
    case 0:
        return;
    case 1:
        computeDeadEndCorners();
        return;
    case 3:
        if (computeThreeWayCorners())
            return;
        computeWalkCorners();
        return;
    default:
        computeWalkCorners();
    }
}

void SimpleNode::addToMesh(MeshBuilder& builder, const Ogre::Material* material) const
{
    builder.addGeometry(material, &vertices, &indices);
}

SimpleNode::Arm SimpleNode::armTo(RoadGraph::Vertex neighbour) const
{
    const RoadGraph::Edge edge = RoadGraph::getRoad(*graph, vertex, neighbour);
    return {edge, (*graph)[neighbour]->getPosition3D() - position, (*graph)[edge]->getWidth()};
}

bool SimpleNode::hasPrimaryRoad() const
{
    for (const RoadGraph::Edge& edge : boost::make_iterator_range(boost::out_edges(vertex, *graph)))
        if (dynamic_cast<const PrimaryRoadInterface*>((*graph)[edge]) != nullptr)
            return true;
    return false;
}

void SimpleNode::setCorners(const RoadGraph::Edge& edge, const Vector3& first, const Vector3& second)
{
    corners[slotOf(edge)] = CornerPair(first, second);
}

Vector3 SimpleNode::cornerBetween(const Arm& a, const Arm& b) const
{
    return position + junctionCornerOffset(a.direction, b.direction, a.width, b.width);
}

void SimpleNode::addFanTriangle(const Vector3& a, const Vector3& b, Real width)
{
    const auto base = static_cast<Ogre::uint16>(vertices.size() / MeshBuilder::FLOATS_PER_VERTEX);
    // 1 first: a zero width gives NaN here, and std::min then keeps the 1.
    const Real v = std::min(Real(1), Real(0.25) * ((a + b) / 2 - position).length() / width);
    appendFlatVertex(vertices, a, 1, 0);
    appendFlatVertex(vertices, b, 0, 0);
    appendFlatVertex(vertices, position, 0.5f, v);
    indices.insert(indices.end(), {base, Ogre::uint16(base + 1), Ogre::uint16(base + 2)});
}

void SimpleNode::computeDeadEndCorners()
{
    const Arm arm = armTo(RoadGraph::getFirstAdjacent(*graph, vertex));
    const Vector2 d = normalised(Vector2(arm.direction.x, arm.direction.z));
    const Vector2 side(-d.y, d.x);
    const Real w = arm.width;
    const Vector3 back(position.x - w * d.x, position.y, position.z - w * d.y);
    setCorners(arm.edge, back + Vector3(w * side.x, 0, w * side.y),
               back - Vector3(w * side.x, 0, w * side.y));
}

bool SimpleNode::computeThreeWayCorners()
{
    RoadGraph::Vertex neighbour[3];
    neighbour[0] = RoadGraph::getFirstAdjacent(*graph, vertex);
    for (int k = 1; k < 3; ++k)
        if (!getCounterClockwiseMost(*graph, neighbour[k - 1], vertex, neighbour[k]))
            return false;

    Arm arm[3];
    Vector3 d[3];
    Real w[3];
    for (int k = 0; k < 3; ++k)
    {
        arm[k] = armTo(neighbour[k]);
        d[k] = normalised(arm[k].direction);
        w[k] = arm[k].width;
    }
    int odd;
    if (!findOddRoad(w, d, odd))
        return false;

    for (int k = 0; k < 3; ++k)
    {
        const int j = (k + 1) % 3;
        const int h = (k + 2) % 3;
        if (j == odd)
        {
            setCorners(arm[j].edge, position + junctionCornerOffset(d[k], d[j], w[k], w[j]),
                       position + junctionCornerOffset(d[j], d[h], w[j], w[h]));
            continue;
        }
        const int m = h == odd ? k : h;
        setCorners(arm[j].edge, position - junctionCornerOffset(d[j], d[m], w[j], w[m]),
                   position - junctionCornerOffset(d[m], d[j], w[m], w[j]));
    }
    return true;
}

void SimpleNode::computeWalkCorners()
{
    const unsigned degree = getDegree();
    RoadGraph::Vertex prev = RoadGraph::getFirstAdjacent(*graph, vertex);
    Arm prevArm = armTo(prev);
    std::vector<Arm> arms;
    std::vector<Vector3> between; // between[k] lies between arms[k - 1] and arms[k]
    for (unsigned step = 0; step < degree; ++step)
    {
        RoadGraph::Vertex next;
        if (!getCounterClockwiseMost(*graph, prev, vertex, next))
            break;
        const Arm nextArm = armTo(next);
        between.push_back(cornerBetween(prevArm, nextArm));
        arms.push_back(nextArm);
        prev = next;
        prevArm = nextArm;
    }

    const bool drawSurface = !hasPrimaryRoad();
    for (std::size_t k = 0; k < arms.size(); ++k)
    {
        const Vector3& first = between[k];
        const Vector3& second = between[(k + 1) % arms.size()];
        setCorners(arms[k].edge, first, second);
        if (drawSurface)
            addFanTriangle(first, second, arms[k].width);
    }
}
