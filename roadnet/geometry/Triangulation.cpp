#include "roadnet/geometry/Triangulation.h"

#include "roadnet/geometry/EarRing.h"
#include "roadnet/geometry/Geometry.h"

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
        return EarRing::isEar(point(u), point(v), point(w), others, found);
    }

private:
    const Ogre::Vector3& point(size_t corner) const { return polygon[indices[corner]]; }

    const std::vector<Ogre::Vector3>& polygon;
    size_t count;
    std::uint8_t indices[MAX_CORNERS];
    std::uint8_t prevs[MAX_CORNERS];
    std::uint8_t nexts[MAX_CORNERS];
};

/// Clips the ears of the ring (its corners counter-clockwise), three indices
/// an ear; false when no ear is left to clip.
template <class Ring, class Index>
bool clipEars(Ring& ring, std::vector<Index>& indices)
{
    size_t budget = 2 * ring.size();
    // The corner tested is the one after u. After an ear the walk goes on
    // from the corner that followed it, otherwise from the corner tested.
    size_t u = ring.size() - 1;
    while (ring.size() >= 3)
    {
        if (budget == 0)
            return false;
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
    return true;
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
bool clipEarsOfRing(const std::vector<Ogre::Vector3>& polygon, std::vector<Index>& indices)
{
    if (!fitsIndices<Index>(polygon))
        return false;
    // Kept from call to call: blocks are triangulated with it.
    thread_local EarRing ring;
    ring.assign(polygon, reversedRing(polygon));
    return clipEars(ring, indices);
}

template <class Index>
bool triangulate(const std::vector<Ogre::Vector3>& polygon, std::vector<Index>& indices)
{
    if (polygon.size() > SmallEarRing::MAX_CORNERS)
        return clipEarsOfRing(polygon, indices);
    if (!fitsIndices<Index>(polygon))
        return false;
    SmallEarRing ring(polygon, reversedRing(polygon));
    return clipEars(ring, indices);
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

bool triangulatePolygon(const std::vector<Ogre::Vector3>& polygon, std::vector<int>& indices)
{
    return triangulate(polygon, indices);
}

bool triangulatePolygon(const std::vector<Ogre::Vector3>& polygon, std::vector<Ogre::uint16>& indices)
{
    return triangulate(polygon, indices);
}

bool triangulateByEarRing(const std::vector<Ogre::Vector3>& polygon, std::vector<int>& indices)
{
    return clipEarsOfRing(polygon, indices);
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

bool repairPolygon(std::vector<Ogre::Vector3>& polygon, unsigned maxLag)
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
            ok = triangulatePolygon(polygon, scratch);
        }
        if (ok || lag + 1 > lagLimit)
            return ok;
    }
}
