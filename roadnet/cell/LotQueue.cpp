#include "roadnet/cell/LotQueue.h"

#include <algorithm>

void LotQueue::clear()
{
    first = 0;
    count = 0;
    if (slots.size() > KEPT_SLOTS)
        slots.resize(KEPT_SLOTS);
}

void LotQueue::pop()
{
    slots[first].ring.release(KEPT_CORNERS);
    dropFront();
}

void LotQueue::dropFront()
{
    first = first + 1 < slots.size() ? first + 1 : 0;
    --count;
}

void LotQueue::requeueFront()
{
    const size_t old = first;
    const unsigned retries = slots[old].retries + 1;
    dropFront();
    // One slot is free now: the push does not move the slots.
    LotRing& back = push(retries);
    if (&back != &slots[old].ring)
        swap(back, slots[old].ring);
}

LotRing& LotQueue::push(unsigned retries)
{
    if (count == slots.size())
    {
        // Full: the queued rings go to the start, in order, and the new
        // slots after them.
        std::rotate(slots.begin(), slots.begin() + std::ptrdiff_t(first), slots.end());
        first = 0;
        slots.resize(std::max<size_t>(16, 2 * slots.size()));
    }
    Slot& slot = slots[(first + count) % slots.size()];
    ++count;
    slot.retries = retries;
    return slot.ring;
}
