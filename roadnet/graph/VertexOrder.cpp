/*
 * Insertion numbers come from one process-wide atomic counter.
 */
#include "roadnet/graph/VertexOrder.h"

#include <atomic>

namespace
{
std::atomic<std::uint64_t> lastInsertionNumber(0);
}

// Pre-incremented, so the first number is 1.
InsertionNumber::InsertionNumber() : value(++lastInsertionNumber)
{
}
