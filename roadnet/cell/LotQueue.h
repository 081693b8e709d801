#pragma once

#include "roadnet/cell/LotRing.h"

#include <vector>

/// The rings of a lot subdivision waiting to be cut, first in first out, each
/// with how often a cut returned it whole. The queue keeps its rings' storage
/// when they leave it: it serves the rings added later, so that a queue kept
/// from block to block stops allocating once it has seen the largest block.
class LotQueue
{
public:
    /// A ring leaving the queue keeps its storage for this many corners at
    /// most: the few large rings of a block do not hold memory for good.
    static constexpr unsigned KEPT_CORNERS = 256;

    /// Slots (rings' storage) kept through clear() at most.
    static constexpr size_t KEPT_SLOTS = 1024;

    bool empty() const { return count == 0; }
    /// Empties the queue; the storage of KEPT_SLOTS rings stays.
    void clear();

    /// The ring at the front; the queue must not be empty.
    LotRing& front() { return slots[first].ring; }
    unsigned frontRetries() const { return slots[first].retries; }
    /// Drops the front ring (released, see KEPT_CORNERS); the queue must not
    /// be empty.
    void pop();
    /// Moves the front ring to the back with one retry more.
    void requeueFront();

    /// A new ring at the back with retries: the storage of a ring that left
    /// the queue, holding what it held. Fill it, or swap a ring into it.
    LotRing& push(unsigned retries);

private:
    /// The front slot leaves the queue as it is.
    void dropFront();

    struct Slot
    {
        LotRing ring;
        unsigned retries = 0;
    };

    /// The queued rings lie at first, first + 1, ... modulo the slots' number.
    std::vector<Slot> slots;
    size_t first = 0;
    size_t count = 0;
};
