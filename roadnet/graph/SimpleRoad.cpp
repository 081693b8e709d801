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
    vertices.clear();
    vertices.reserve(4 * MeshBuilder::FLOATS_PER_VERTEX);
    indices.clear();
    const auto [a1, a2] = src->getJunctionCorners(edge);
    const auto [b1, b2] = dst->getJunctionCorners(edge);
    const Ogre::Real length = ((a1 + a2) / 2 - (b1 + b2) / 2).length();
    appendFlatVertex(vertices, a1, 0, 0);
    appendFlatVertex(vertices, a2, 0, 1);
    appendFlatVertex(vertices, b1, length, 1);
    appendFlatVertex(vertices, b2, length, 0);
    indices = {3, 1, 0, 3, 2, 1};
}

void SimpleRoad::addToMesh(MeshBuilder& builder, const Ogre::Material* material) const
{
    builder.addGeometry(material, &vertices, &indices);
}
