/*
 * Ground-plane helpers that work on x and z. A shoelace sum, shared by the Vector2 and Vector3
 * overloads through groundOf, gives the signed area. The even-odd point test adds up
 * rayCrossesEdge over every edge, and the centroid uses the same cross products, weighted.
 */
#include "roadnet/geometry/Geometry.h"

#include "roadnet/geometry/Normalise.h"

#include <OgreMath.h>

#include <cmath>

namespace
{
Ogre::Vector2 groundOf(const Ogre::Vector2& p) { return p; }
Ogre::Vector2 groundOf(const Ogre::Vector3& p) { return toGround(p); }

template <class Point>
Ogre::Real signedArea(const std::vector<Point>& polygon)
{
    // For (0,0),(1,0),(1,1),(0,1) the terms are 0, 1, 1, 0, so the sum is 2 and the area is 1. An
    // empty list skips the loop and gives 0.
    const size_t n = polygon.size();
    Ogre::Real sum = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const Ogre::Vector2 p = groundOf(polygon[i]);
        const Ogre::Vector2 q = groundOf(polygon[i + 1 == n ? 0 : i + 1]);
        sum += p.x * q.y - p.y * q.x;
    }
    return sum * Ogre::Real(0.5);
}
} // namespace

Ogre::Real perpDot(const Ogre::Vector2& a, const Ogre::Vector2& b)
{
    return a.x * b.y - a.y * b.x;
}

bool pointInPolygon(const Ogre::Vector2& p, const std::vector<Ogre::Vector2>& polygon)
{
    const size_t n = polygon.size();
    bool inside = false;
    for (size_t i = 0; i < n; ++i)
        inside ^= rayCrossesEdge(p, polygon[i], polygon[(i + 1) % n]);
    return inside;
}

Ogre::Real polygonArea(const std::vector<Ogre::Vector2>& polygon)
{
    return signedArea(polygon);
}

Ogre::Real polygonArea(const std::vector<Ogre::Vector3>& polygon)
{
    return signedArea(polygon);
}

int polygonCentroid(const std::vector<Ogre::Vector3>& polygon, Ogre::Vector2& centroid, Ogre::Real& area)
{
    if (polygon.size() < 3)
        return CENTROID_TOO_FEW_POINTS;

    Ogre::Real sum = 0, sumX = 0, sumZ = 0;
    // Starting from the last point closes the ring, so sum is twice the signed area and the
    // centroid is the weighted sum over 3 sum.
    const Ogre::Vector3* prev = &polygon.back();
    for (const Ogre::Vector3& cur : polygon)
    {
        const Ogre::Real c = prev->x * cur.z - prev->z * cur.x;
        sum += c;
        sumX += c * (prev->x + cur.x);
        sumZ += c * (prev->z + cur.z);
        prev = &cur;
    }

    area = sum / 2;
    if (sum == 0)
        return CENTROID_NO_AREA;
    const Ogre::Vector2 result(sumX / (3 * sum), sumZ / (3 * sum));
    // Catches overflow when the area is tiny next to the coordinates.
    if (!std::isfinite(result.x) || !std::isfinite(result.y))
        return CENTROID_NO_AREA;
    centroid = result;
    return CENTROID_OK;
}

Ogre::Vector3 junctionCornerOffset(const Ogre::Vector3& dirA, const Ogre::Vector3& dirB,
                                   const Ogre::Real& widthA, const Ogre::Real& widthB)
{
    const Ogre::Vector2 a = normalised(toGround(dirA));
    const Ogre::Vector2 b = normalised(toGround(dirB));

    // Gives the turn from b to a in [0, 2π).
    Ogre::Real theta = std::atan2(a.y, a.x) - std::atan2(b.y, b.x);
    if (theta < 0)
        theta += Ogre::Math::TWO_PI;

    const Ogre::Real margin = Ogre::Math::PI / 12;
    if (theta > Ogre::Math::PI - margin && theta < Ogre::Math::PI + margin)
        return Ogre::Vector3((a.y * widthA - b.y * widthB) / 2, 0, (b.x * widthB - a.x * widthA) / 2);

    const Ogre::Real minSine = Ogre::Real(0.3);
    Ogre::Real s = std::sin(theta);
    // Keeping |sin| at 0.3 or more bounds the offset at sharp angles without flipping its side. At
    // theta = π/2 with a = (0,1) and b = (1,0), s = 1 and the offset is (widthA, 0, widthB).
    s = s > 0 ? std::max(s, minSine) : std::min(s, -minSine);
    return Ogre::Vector3((b.x * widthA + a.x * widthB) / s, 0, (b.y * widthA + a.y * widthB) / s);
}
