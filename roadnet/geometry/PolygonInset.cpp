/*
 * Finds where each vertex of a ground polygon ends when its edges move by their distances. It
 * insets a polygon by seeding a SLAV ring with those targets, then shrinking the ring back into
 * the polygon's storage.
 */
#include "roadnet/geometry/PolygonInset.h"

#include "roadnet/geometry/Geometry.h"
#include "roadnet/geometry/Normalise.h"
#include "roadnet/geometry/SLAV.h"

#include <OgreMath.h>

#include <cmath>

namespace
{
/// Below this |sin theta| two edges count as collinear: the meeting point of
/// their offset lines would lie absurdly far away (or nowhere).
const Ogre::Real collinearSine = Ogre::Real(1e-6);

/// Replaces the polygon by the inset the ring shrinks to.
bool shrinkInto(SLAV& slav, std::vector<Ogre::Vector3>& polygon, WorkMeter* meter)
{
    // The ring already holds its own copies of the points, and shrink appends rather than
    // replaces, so the old points go first.
    polygon.clear();
    return slav.shrink(polygon, meter);
}
} // namespace

Ogre::Vector2 insetVertexTarget(const Ogre::Vector3& prev, const Ogre::Vector3& cur,
                                const Ogre::Vector3& next, const Ogre::Real& d)
{
    const Ogre::Vector2 a = normalised(toGround(prev) - toGround(cur));
    const Ogre::Vector2 b = normalised(toGround(next) - toGround(cur));
    // With a and b of unit length, this perpendicular of a − b runs along the bisector: for a =
    // (1, 0) and b = (0, 1) it is (−1, −1)/√2, s is d√2, and the target is cur + (−d, −d).
    const Ogre::Vector2 v = normalised(Ogre::Vector2(a.y - b.y, b.x - a.x));
    const Ogre::Real s = d / (b.x * v.y - b.y * v.x);
    return Ogre::Vector2(cur.x + s * v.x, cur.z + s * v.y);
}

Ogre::Vector2 insetVertexTarget(const Ogre::Vector3& prev, const Ogre::Vector3& cur,
                                const Ogre::Vector3& next, const Ogre::Real& dPrev,
                                const Ogre::Real& dNext)
{
    if (dPrev == dNext)
        return insetVertexTarget(prev, cur, next, dPrev);

    const Ogre::Vector2 a = normalised(toGround(prev) - toGround(cur));
    const Ogre::Vector2 b = normalised(toGround(next) - toGround(cur));
    Ogre::Real theta = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
    if (theta < 0)
        theta += Ogre::Math::TWO_PI;

    const Ogre::Real sine = std::sin(theta);
    // Below this, the divisions by the sine would blow up.
    if (std::fabs(sine) < collinearSine)
        return insetVertexTarget(prev, cur, next, (dPrev + dNext) / 2);

    // The target starts dPrev off the prev-cur line, and k slides it along that line until it is
    // dNext from the other line: for a = (0, 1) and b = (1, 0), theta is 3π/2, k is dNext and the
    // target is cur + (dPrev, dNext).
    const Ogre::Real k = -(dNext / sine + dPrev / std::tan(theta));
    return Ogre::Vector2(cur.x + k * a.x + dPrev * a.y, cur.z + k * a.y - dPrev * a.x);
}

bool insetPolygon(Ogre::Real distance, std::vector<Ogre::Vector3>& polygon, WorkMeter* meter)
{
    if (polygon.size() < 3)
        return false;
    SLAV slav(distance, polygon);
    return shrinkInto(slav, polygon, meter);
}

bool insetPolygon(const std::vector<Ogre::Real>& distances, std::vector<Ogre::Vector3>& polygon,
                  WorkMeter* meter)
{
    // Checked here as well: SLAV alone would stay empty, and the failed shrink would leave the
    // polygon cleared rather than unchanged.
    if (polygon.size() < 3 || distances.size() != polygon.size())
        return false;
    SLAV slav(distances, polygon);
    return shrinkInto(slav, polygon, meter);
}
