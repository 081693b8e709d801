#include "roadnet/geometry/Triangulation.h"

#include "roadnet/geometry/EarRing.h"
#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/WorkMeter.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
/// The corners of a polygon of a few points (most roofs), for ear clipping
/// on the stack: the interface of EarRing and its answers, without its lists.
class SmallEarRing
{
public:
    static constexpr size_t MAX_CORNERS = 8;

    /// As EarRing::assign; at most MAX_CORNERS points.
    SmallEarRing(const std::vector<Ogre::Vector3>& polygon, bool reversed) : polygon(polygon), count(polygon.size())
    {
        for (size_t k = 0; k < count; ++k)
        {
            indices[k] = std::uint8_t(reversed ? count - 1 - k : k);
            prevs[k] = std::uint8_t(k - 1);
            nexts[k] = std::uint8_t(k + 1);
        }
        prevs[0] = std::uint8_t(count - 1);
        nexts[count - 1] = 0;
    }

    size_t size() const { return count; }
    /// As EarRing::getWork.
    size_t getWork() const { return work; }
    size_t next(size_t corner) const { return nexts[corner]; }
    size_t pointIndex(size_t corner) const { return indices[corner]; }
    void remove(size_t corner)
    {
        nexts[prevs[corner]] = nexts[corner];
        prevs[nexts[corner]] = prevs[corner];
        --count;
    }
    /// EarRing's test against the other corners, from the one after w round to u.
    bool isEar(size_t u, size_t v, size_t w) const
    {
        const Ogre::Vector3* others[MAX_CORNERS];
        size_t found = 0;
        for (size_t k = next(w); k != u; k = next(k))
            others[found++] = &point(k);
        work += 1 + found;
        return EarRing::isEar(point(u), point(v), point(w), others, found);
    }

private:
    const Ogre::Vector3& point(size_t corner) const { return polygon[indices[corner]]; }

    const std::vector<Ogre::Vector3>& polygon;
    size_t count;
    mutable size_t work = count;
    std::uint8_t indices[MAX_CORNERS];
    std::uint8_t prevs[MAX_CORNERS];
    std::uint8_t nexts[MAX_CORNERS];
};

/// The work of one clipping (its ring's getWork), taken from a meter a
/// batch at a time: most clippings (roofs) are a handful of ear tests.
class ClippingWork
{
public:
    explicit ClippingWork(WorkMeter* meter) : meter(meter) {}

    /// Whether the meter, if any, has work left for a clipping.
    bool canStart() const { return !meter || meter->take(0); }
    /// Takes the work done up to done once a batch of it has gathered:
    /// false when the meter refuses it.
    bool keepUp(size_t done) { return !meter || done - taken < batch || settle(done); }
    /// Takes all the work done up to done: false when the meter refuses it.
    bool settle(size_t done)
    {
        const size_t amount = done - taken;
        taken = done;
        return !meter || amount == 0 || meter->take(amount);
    }

private:
    static constexpr size_t batch = 4096;
    WorkMeter* meter;
    size_t taken = 0;
};

/// Clips the ears of the ring (its corners counter-clockwise), three indices
/// an ear; false when no ear is left to clip, or when the meter (if any)
/// has no work left at the start or refuses a batch of it. All the work
/// done is taken from the meter.
template <class Ring, class Index>
bool clipEars(Ring& ring, std::vector<Index>& indices, WorkMeter* meter)
{
    ClippingWork work(meter);
    if (!work.canStart())
        return false;
    size_t budget = 2 * ring.size();
    // The corner tested is the one after u. After an ear the walk goes on
    // from the corner that followed it, otherwise from the corner tested.
    size_t u = ring.size() - 1;
    bool clipped = true;
    while (ring.size() >= 3)
    {
        if (budget == 0 || !work.keepUp(ring.getWork()))
        {
            clipped = false;
            break;
        }
        const size_t v = ring.next(u);
        const size_t w = ring.next(v);
        if (ring.isEar(u, v, w))
        {
            indices.push_back(Index(ring.pointIndex(w)));
            indices.push_back(Index(ring.pointIndex(v)));
            indices.push_back(Index(ring.pointIndex(u)));
            ring.remove(v);
            budget = 2 * ring.size();
            u = w;
        }
        else
        {
            --budget;
            u = v;
        }
    }
    // The work is done: what is left of it is taken whatever the meter says.
    work.settle(ring.getWork());
    return clipped;
}

template <class Index>
bool fitsIndices(const std::vector<Ogre::Vector3>& polygon)
{
    return polygon.size() >= 3 && polygon.size() - 1 <= size_t(std::numeric_limits<Index>::max());
}

/// Whether the polygon's points run clockwise (or give no area): its ring
/// is made in reverse.
bool reversedRing(const std::vector<Ogre::Vector3>& polygon)
{
    return !(polygonArea(polygon) > 0);
}

template <class Index>
bool clipEarsOfRing(const std::vector<Ogre::Vector3>& polygon, std::vector<Index>& indices, WorkMeter* meter)
{
    if (!fitsIndices<Index>(polygon))
        return false;
    // Kept from call to call: blocks are triangulated with it.
    thread_local EarRing ring;
    ring.assign(polygon, reversedRing(polygon));
    return clipEars(ring, indices, meter);
}

template <class Index>
bool triangulate(const std::vector<Ogre::Vector3>& polygon, std::vector<Index>& indices, WorkMeter* meter)
{
    if (polygon.size() > SmallEarRing::MAX_CORNERS)
        return clipEarsOfRing(polygon, indices, meter);
    if (!fitsIndices<Index>(polygon))
        return false;
    SmallEarRing ring(polygon, reversedRing(polygon));
    return clipEars(ring, indices, meter);
}

/// Where the edges q0-q1 and p0-p1 cross (both ends included), with the
/// height interpolated along q0-q1. False when they are parallel, do not
/// cross, or meet only at the start of both.
bool edgesCross(const Ogre::Vector3& q0, const Ogre::Vector3& q1, const Ogre::Vector3& p0,
                const Ogre::Vector3& p1, Ogre::Vector3& crossing)
{
    const Ogre::Vector2 dq = toGround(q1) - toGround(q0);
    const Ogre::Vector2 dp = toGround(p1) - toGround(p0);
    const Ogre::Vector2 w = toGround(p0) - toGround(q0);
    const Ogre::Real d = perpDot(dq, dp);
    if (d == 0)
        return false;
    const Ogre::Real t = perpDot(w, dp) / d;
    const Ogre::Real u = perpDot(w, dq) / d;
    if ((t == 0 && u == 0) || !(t >= 0 && t <= 1 && u >= 0 && u <= 1))
        return false;
    crossing = Ogre::Vector3(q0.x + t * dq.x, q0.y + t * (q1.y - q0.y), q0.z + t * dq.y);
    return true;
}
} // namespace

bool triangulatePolygon(const std::vector<Ogre::Vector3>& polygon, std::vector<int>& indices, WorkMeter* meter)
{
    return triangulate(polygon, indices, meter);
}

bool triangulatePolygon(const std::vector<Ogre::Vector3>& polygon, std::vector<Ogre::uint16>& indices,
                        WorkMeter* meter)
{
    return triangulate(polygon, indices, meter);
}

bool triangulateByEarRing(const std::vector<Ogre::Vector3>& polygon, std::vector<int>& indices)
{
    return clipEarsOfRing(polygon, indices, nullptr);
}

void removePolygonLoops(std::vector<Ogre::Vector3>& polygon, unsigned lag)
{
    const size_t n = polygon.size();
    if (n <= 2 || n <= size_t(lag) + 2)
        return;

    std::vector<Ogre::Vector3> result;
    result.reserve(n);
    size_t dropped = 0;
    size_t i = 0;
    while (i < n)
    {
        const size_t j = (i + lag) % n;
        const Ogre::Vector3& q0 = polygon[(i + n - 1) % n];
        const Ogre::Vector3& q1 = polygon[i];
        Ogre::Vector3 crossing;
        if (edgesCross(q0, q1, polygon[j], polygon[(j + 1) % n], crossing))
        {
            result.push_back(crossing);
            if (i + lag >= n)
                dropped = i + lag - n + 1;
            i += size_t(lag) + 1;
        }
        else
        {
            result.push_back(q1);
            ++i;
        }
    }
    result.erase(result.begin(), result.begin() + std::min(dropped, result.size()));
    polygon.swap(result);
}

bool repairPolygon(std::vector<Ogre::Vector3>& polygon, unsigned maxLag, WorkMeter* meter)
{
    if (polygon.size() < 3)
        return false;
    size_t lagLimit = std::min(size_t(maxLag), polygon.size() - 3);
    if (lagLimit == 0)
        return false;

    for (size_t lag = 1;; ++lag)
    {
        const size_t before = polygon.size();
        removePolygonLoops(polygon, unsigned(lag));
        bool ok = false;
        if (polygon.size() != before)
        {
            lagLimit = std::min(lagLimit, polygon.size() < 3 ? 0 : polygon.size() - 3);
            std::vector<int> scratch;
            ok = triangulatePolygon(polygon, scratch, meter);
        }
        if (ok || lag + 1 > lagLimit)
            return ok;
    }
}
