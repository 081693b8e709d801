#include "roadnet/cell/LotQueue.h"

#include "roadnet/memory/KeepsStorage.h"

#include <algorithm>

void LotQueue::clear()
{
    if (!keepsStorage(corners.size(), cornersReach, KEPT_CORNERS))
        std::vector<LotRing::Node>().swap(corners);
    if (!keepsStorage(rings.capacity(), ringsReach, KEPT_RINGS))
        std::vector<Ring>().swap(rings);
    cornersReach = 0;
    ringsReach = 0;
    rings.clear();
    first = 0;
    begin = end = 0;
    pushAt = 0;
    pushing = 0;
}

void LotQueue::pop()
{
    ++first;
    if (first < rings.size())
        begin = rings[first].start;
    else
        begin = end = 0;
}

size_t LotQueue::placeElsewhere(unsigned count)
{
    // The queued corners run from begin to end, or from begin to the end of
    // the storage's used part and on from its start to end once the back of
    // the queue has come round (end < begin). A ring that does not fit after
    // the back goes to the start of the storage when it fits before the
    // front; a gap is always left before the front, so that end == begin
    // only when the corners have not come round.
    if (end >= begin && count < begin)
        return 0;
    grow(count);
    return end;
}

void LotQueue::dropLeftRings()
{
    if (2 * first < rings.size())
        return;
    rings.erase(rings.begin(), rings.begin() + std::ptrdiff_t(first));
    first = 0;
}

void LotQueue::push(const LotRing& ring, unsigned retries)
{
    std::copy(ring.getNodes(), ring.getNodes() + ring.getCount(), startPush(ring.getCount()));
    endPush(retries);
}

void LotQueue::grow(unsigned count)
{
    // The queued rings move, in order, to the start of storage twice as
    // large as they and the new one need.
    size_t queued = 0;
    for (size_t i = first; i < rings.size(); ++i)
        queued += rings[i].count;
    std::vector<LotRing::Node> grown(std::max<size_t>({2 * corners.size(), 2 * (queued + count), 1024}));
    size_t at = 0;
    for (size_t i = first; i < rings.size(); ++i)
    {
        std::copy_n(corners.begin() + std::ptrdiff_t(rings[i].start), rings[i].count,
                    grown.begin() + std::ptrdiff_t(at));
        rings[i].start = at;
        at += rings[i].count;
    }
    corners.swap(grown);
    // Made with its items: written through.
    cornersReach = corners.size();
    begin = 0;
    end = at;
}
