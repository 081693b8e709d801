#include "roadnet/graph/RoadInterface.h"

#include "roadnet/geometry/Geometry.h"

RoadInterface::~RoadInterface() = default;

bool RoadInterface::rayCrossingParity(const Ogre::Vector2& p) const
{
    // Kept from test to test: picking and growth make many.
    thread_local std::vector<Ogre::Vector2> line;
    line.clear();
    appendGroundLine(line);
    bool parity = false;
    for (size_t i = 1; i < line.size(); ++i)
        parity ^= rayCrossesEdge(p, line[i - 1], line[i]);
    return parity;
}

void RoadInterface::onMoveNode()
{
}
