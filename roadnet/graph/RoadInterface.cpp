#include "roadnet/graph/RoadInterface.h"

RoadInterface::~RoadInterface() = default;

void RoadInterface::onMoveNode()
{
}
