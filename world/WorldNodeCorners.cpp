// The junction corners of every road at a junction, and the junction surface
// that fills the space between the road ends.
#include "world/WorldNode.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/graph/CycleExtraction.h"
#include "roadnet/graph/RoadInterface.h"
#include "roadnet/scene/MeshBuilder.h"
#include "world/MovableText.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <array>

namespace
{
using Ogre::Real;
using Ogre::Vector2;
using Ogre::Vector3;
using Vertex = RoadGraph::Vertex;
using Edge = RoadGraph::Edge;

/// The branch of a three-way junction: the road outside the through pair,
/// or -1 when the three widths differ.
int findBranch(const std::array<Vector3, 3>& d, const std::array<Real, 3>& w)
{
    if (w[0] == w[1] && w[1] == w[2])
    {
        // The most nearly opposite pair goes through; ties keep (0, 1),
        // then (0, 2), then (1, 2).
        const auto dot = [&d](int i, int j) { return d[i].x * d[j].x + d[i].z * d[j].z; };
        const Real d01 = dot(0, 1);
        const Real d02 = dot(0, 2);
        const Real d12 = dot(1, 2);
        if (d02 <= d12)
            return d01 <= d02 ? 2 : 1;
        return d01 <= d12 ? 2 : 0;
    }
    if (w[0] == w[1])
        return 2;
    if (w[0] == w[2])
        return 1;
    if (w[1] == w[2])
        return 0;
    return -1;
}

/// The fan's texture v at the centre: how far the corners' midpoint lies
/// from the centre, in four road widths, at most 1. A road without width
/// (or with a width that is not a number) gets 1.
float centreTextureV(const Vector3& cornerA, const Vector3& cornerB, Real width)
{
    if (!(width > 0))
        return 1.0f;
    return std::min(0.25f * ((cornerA + cornerB) / 2).length() / width, 1.0f);
}

void appendFanVertex(std::vector<float>& vertices, const Vector3& p, float u, float v)
{
    vertices.insert(vertices.end(), {p.x, p.y, p.z, 0.0f, 1.0f, 0.0f, u, v});
}
}

void WorldNode::build()
{
    destroyJunctionMesh();
    label->setVisible(false);
    if (degree <= 1)
    {
        marker->setVisible(false);
        if (degree == 1)
            computeDeadEndCorners();
        return;
    }
    marker->setVisible(selected);
    if (degree == 3 && computeThreeWayCorners())
        return;
    std::vector<Vector3> offsets;
    std::vector<Edge> edges;
    computeGeneralCorners(offsets, edges);
    buildJunctionSurface(offsets, edges);
}

void WorldNode::describeRoad(Vertex neighbour, Edge& edge, Vector3& direction, Real& width) const
{
    edge = RoadGraph::getRoad(*graph, vertex, neighbour);
    const Vector3 p = getPosition3D();
    const Vector3 q = (*graph)[neighbour]->getPosition3D();
    direction = Vector3(q.x - p.x, 0.0f, q.z - p.z);
    const RoadInterface* road = (*graph)[edge];
    width = road ? road->getWidth() : 0.0f;
}

void WorldNode::computeDeadEndCorners()
{
    corners.clear();
    const Vertex neighbour = RoadGraph::getFirstAdjacent(*graph, vertex);
    if (neighbour == RoadGraph::null_vertex())
        return;
    Edge edge;
    Vector3 direction;
    Real w;
    describeRoad(neighbour, edge, direction, w);
    const Vector3 p = getPosition3D();
    const Vector2 u = normalised(Vector2(direction.x, direction.z));
    const Vector2 n(-u.y, u.x);
    const Vector2 first = Vector2(p.x, p.z) + w * n - w * u;
    const Vector2 second = Vector2(p.x, p.z) - w * n - w * u;
    corners[edge] = std::make_pair(Vector3(first.x, p.y, first.y), Vector3(second.x, p.y, second.y));
}

bool WorldNode::computeThreeWayCorners()
{
    corners.clear();
    std::array<Vertex, 3> neighbours;
    neighbours[0] = RoadGraph::getFirstAdjacent(*graph, vertex);
    if (neighbours[0] == RoadGraph::null_vertex()
        || !getCounterClockwiseMost(*graph, neighbours[0], vertex, neighbours[1])
        || !getCounterClockwiseMost(*graph, neighbours[1], vertex, neighbours[2]))
        return false;

    const Vector3 p = getPosition3D();
    std::array<Edge, 3> e;
    std::array<Vector3, 3> d;
    std::array<Real, 3> w;
    for (int k = 0; k < 3; ++k)
    {
        Vector3 ground;
        describeRoad(neighbours[k], e[k], ground, w[k]);
        d[k] = normalised((*graph)[neighbours[k]]->getPosition3D() - p);
    }
    const int branch = findBranch(d, w);
    if (branch < 0)
        return false;

    for (const int r : {1, 2, 0})
    {
        const int before = (r + 2) % 3;
        const int after = (r + 1) % 3;
        if (r == branch)
        {
            corners[e[r]] = std::make_pair(p + junctionCornerOffset(d[before], d[r], w[before], w[r]),
                                           p + junctionCornerOffset(d[r], d[after], w[r], w[after]));
            continue;
        }
        // The two through roads share their corners, in opposite order.
        const int other = 3 - r - branch;
        corners[e[r]] = std::make_pair(p - junctionCornerOffset(d[r], d[other], w[r], w[other]),
                                       p - junctionCornerOffset(d[other], d[r], w[other], w[r]));
    }
    return true;
}

void WorldNode::computeGeneralCorners(std::vector<Vector3>& offsets, std::vector<Edge>& edges)
{
    Vertex previous = RoadGraph::getFirstAdjacent(*graph, vertex);
    if (previous == RoadGraph::null_vertex())
        return;
    Edge edge;
    Vector3 previousDirection;
    Real previousWidth;
    describeRoad(previous, edge, previousDirection, previousWidth);
    // Counter-clockwise round the junction, back to the first neighbour. Two
    // neighbours in the same direction can end the walk on a cycle that
    // leaves a road out: that road has no corners and is drawn to the centre.
    for (unsigned i = 0; i < degree; ++i)
    {
        Vertex next;
        if (!getCounterClockwiseMost(*graph, previous, vertex, next))
            break;
        Vector3 direction;
        Real width;
        describeRoad(next, edge, direction, width);
        offsets.push_back(junctionCornerOffset(previousDirection, direction, previousWidth, width));
        edges.push_back(edge);
        previous = next;
        previousDirection = direction;
        previousWidth = width;
    }

    corners.clear();
    const Vector3 p = getPosition3D();
    for (size_t i = 0; i < edges.size(); ++i)
        corners[edges[i]] = std::make_pair(p + offsets[i], p + offsets[(i + 1) % offsets.size()]);
}

void WorldNode::buildJunctionSurface(const std::vector<Vector3>& offsets, const std::vector<Edge>& edges)
{
    junctionVertices.clear();
    junctionIndices.clear();
    junctionVertices.reserve(3 * MeshBuilder::FLOATS_PER_VERTEX * edges.size());
    junctionIndices.reserve(3 * edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
    {
        const Vector3& a = offsets[i];
        const Vector3& b = offsets[(i + 1) % offsets.size()];
        const RoadInterface* road = (*graph)[edges[i]];
        const Ogre::uint16 base = Ogre::uint16(junctionVertices.size() / MeshBuilder::FLOATS_PER_VERTEX);
        appendFanVertex(junctionVertices, a, 1.0f, 0.0f);
        appendFanVertex(junctionVertices, b, 0.0f, 0.0f);
        appendFanVertex(junctionVertices, Vector3::ZERO, 0.5f, centreTextureV(a, b, road ? road->getWidth() : 0.0f));
        junctionIndices.insert(junctionIndices.end(),
                               {base, Ogre::uint16(base + 1), Ogre::uint16(base + 2)});
    }

    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("tz/RoadJunction");
    MeshBuilder builder(meshName(), "custom", this);
    builder.addGeometry(material.get(), &junctionVertices, &junctionIndices);
    builder.build();
    junctionVertices.clear();
    junctionIndices.clear();
    junctionEntity = sceneNode->getCreator()->createEntity(entityName(), meshName(), "custom");
    sceneNode->attachObject(junctionEntity);
}
