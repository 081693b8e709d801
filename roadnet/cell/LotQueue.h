#pragma once

#include "roadnet/cell/LotRing.h"

#include <algorithm>
#include <vector>

/// The rings of a lot subdivision waiting to be cut, first in first out, each
/// with how often a cut returned it whole. The rings' corners lie side by
/// side in the order the rings were queued, so that a subdivision reads and
/// writes its rings in sequence; the storage is kept through clear() for the
/// next block, beyond a bound only while the blocks fill an eighth of it (as
/// LotList's).
class LotQueue
{
public:
    /// Storage for this many corners always stays through clear().
    static constexpr size_t KEPT_CORNERS = 65536;
    /// Storage for this many rings always stays through clear().
    static constexpr size_t KEPT_RINGS = 16384;

    bool empty() const { return first == rings.size(); }
    /// Empties the queue.
    void clear();

    /// The front ring's corners from its head, frontCount() of them, and its
    /// retries; the queue must not be empty. Valid until the next push.
    const LotRing::Node* frontCorners() const { return corners.data() + rings[first].start; }
    unsigned frontCount() const { return rings[first].count; }
    unsigned frontRetries() const { return rings[first].retries; }
    /// Drops the front ring; the queue must not be empty.
    void pop();

    /// Room at the back for a ring of count corners, to be written from its
    /// head before endPush; it joins the queue only with endPush. May move
    /// the queued rings' corners (frontCorners).
    LotRing::Node* startPush(unsigned count)
    {
        pushAt = placeFor(count);
        pushing = count;
        return corners.data() + pushAt;
    }
    /// The ring started last joins the queue at the back, with retries.
    void endPush(unsigned retries)
    {
        if (rings.size() == rings.capacity())
            dropLeftRings();
        rings.emplace_back(pushAt, pushing, retries);
        ringsReach = std::max(ringsReach, rings.size());
        if (first + 1 == rings.size())
            begin = pushAt;
        end = pushAt + pushing;
        cornersReach = std::max(cornersReach, end);
        pushing = 0;
    }
    /// ring's corners join the queue at the back, with retries.
    void push(const LotRing& ring, unsigned retries);

private:
    /// A queued ring: its corners are corners[start] to
    /// corners[start + count - 1].
    struct Ring
    {
        /// Made in place, field by field: a whole ring built aside and
        /// copied would be read back before its fields are stored.
        Ring(size_t start, unsigned count, unsigned retries)
            : start(start), count(count), retries(retries)
        {
        }

        size_t start;
        unsigned count;
        unsigned retries;
    };

    /// Where a ring of count corners is written: after the queued corners,
    /// or at the start of the storage when they have left it free, or after
    /// them in grown storage.
    size_t placeFor(unsigned count)
    {
        // After the back: up to the front, leaving a gap, once the queue has
        // come round; otherwise up to the end of the storage.
        const size_t room = end < begin ? begin - end - 1 : corners.size() - end;
        if (count <= room)
            return end;
        return placeElsewhere(count);
    }
    /// placeFor when the ring does not fit after the back.
    size_t placeElsewhere(unsigned count);
    /// Forgets the rings that left once they are at least as many as those
    /// queued: each ring is moved a bounded number of times on average.
    void dropLeftRings();
    /// Moves the queued rings to the start of new storage with room for
    /// count more corners after them.
    void grow(unsigned count);

    std::vector<LotRing::Node> corners;
    /// The queue's corners start at begin (its front ring's) and end at end
    /// (past its back ring's); when end < begin they run to the back of the
    /// storage's used part and on from its start.
    size_t begin = 0;
    size_t end = 0;
    /// The queued rings are rings[first] onwards; those before it have left.
    std::vector<Ring> rings;
    size_t first = 0;
    /// The ring being pushed: its place and its corners.
    size_t pushAt = 0;
    unsigned pushing = 0;
    /// How much of each storage the queue has written since it was last
    /// cleared: whether a clear keeps it.
    size_t cornersReach = 0;
    size_t ringsReach = 0;
};
