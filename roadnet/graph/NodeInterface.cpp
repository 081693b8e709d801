/*
 * Gives a node's road count as its vertex's out-degree.
 */
#include "roadnet/graph/NodeInterface.h"

unsigned NodeInterface::getDegree() const
{
    return static_cast<unsigned>(boost::out_degree(vertex, *graph));
}
