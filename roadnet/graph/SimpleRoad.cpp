/*
 * Implements the straight road between two nodes. Its ground line and squared length come from the
 * end nodes' current positions. buildGeometry turns the corner pairs both nodes hold for this
 * road's edge into one quad in the road's own arrays, so the nodes' corners must be computed
 * before it, and it must run before addToMesh.
 */
#include "roadnet/graph/SimpleRoad.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/graph/NodeInterface.h"
#include "roadnet/scene/FlatVertex.h"

SimpleRoad::SimpleRoad(NodeInterface* src, NodeInterface* dst, RoadGraph::Edge edge)
    : src(src), dst(dst), edge(edge)
{
}

NodeInterface* SimpleRoad::getSrcNode() const
{
    return src;
}

NodeInterface* SimpleRoad::getDstNode() const
{
    return dst;
}

bool SimpleRoad::isCycleEdge() const
{
    return cycleEdge;
}

void SimpleRoad::setCycleEdge(bool value)
{
    cycleEdge = value;
}

void SimpleRoad::appendGroundLine(std::vector<Ogre::Vector2>& line) const
{
    line.push_back(src->getPosition2D());
    line.push_back(dst->getPosition2D());
}

Ogre::Real SimpleRoad::getLengthSquared() const
{
    // Ground distance only: the nodes' heights play no part.
    return src->getPosition2D().squaredDistance(dst->getPosition2D());
}

Ogre::Real SimpleRoad::getWidth() const
{
    return width;
}

void SimpleRoad::setWidth(const Ogre::Real& value)
{
    width = value;
}

void SimpleRoad::buildGeometry()
{
    const auto [a1, a2] = src->getJunctionCorners(edge);
    const auto [b1, b2] = dst->getJunctionCorners(edge);
    // Example: A at (0,0,0) and (0,0,0.8), B at (10,0,0.8) and (10,0,0) give middles (0,0,0.4) and
    // (10,0,0.4), so u reaches 10 at dst.
    const Ogre::Real length = ((a1 + a2) / 2 - (b1 + b2) / 2).length();
    float* out = vertices.data();
    writeMeshVertex(out, a1, Ogre::Vector3::UNIT_Y, 0, 0);
    writeMeshVertex(out, a2, Ogre::Vector3::UNIT_Y, 0, 1);
    writeMeshVertex(out, b1, Ogre::Vector3::UNIT_Y, length, 1);
    writeMeshVertex(out, b2, Ogre::Vector3::UNIT_Y, length, 0);
    // Triangles B2, A2, A1 and B2, B1, A2.
    indices = {3, 1, 0, 3, 2, 1};
    // From here the views report the full lists instead of empty ones.
    built = true;
}

void SimpleRoad::addToMesh(MeshBuilder& builder, const Ogre::Material* material) const
{
    builder.addGeometry(material, getVertices(), getIndices());
}
