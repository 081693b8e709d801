#include "roadnet/geometry/Triangulation.h"

#include "roadnet/geometry/EarRing.h"
#include "roadnet/geometry/Geometry.h"

#include <algorithm>
#include <limits>

namespace
{
template <class Index>
bool clipEars(const std::vector<Ogre::Vector3>& polygon, std::vector<Index>& indices)
{
    const size_t n = polygon.size();
    if (n < 3 || n - 1 > size_t(std::numeric_limits<Index>::max()))
        return false;

    // The corners counter-clockwise, in a ring kept from call to call: every
    // building is triangulated.
    thread_local EarRing ring;
    ring.assign(polygon, !(polygonArea(polygon) > 0));
    size_t budget = 2 * ring.size();
    // The corner tested is the one after u. After an ear the walk goes on
    // from the corner that followed it, otherwise from the corner tested.
    size_t u = n - 1;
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
    return clipEars(polygon, indices);
}

bool triangulatePolygon(const std::vector<Ogre::Vector3>& polygon, std::vector<Ogre::uint16>& indices)
{
    return clipEars(polygon, indices);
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
