/*
 * Defines the destructor out of line and gives onMoveNode an empty body.
 */
#include "roadnet/RoadInterface.h"

RoadInterface::~RoadInterface() = default;

void RoadInterface::onMoveNode()
{
}
