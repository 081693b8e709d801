#pragma once

#include <OgreVector.h>

#include <algorithm>
#include <cmath>

/// Where a ground point lies nearest on a segment, in double precision.
struct NearestOnSegment
{
    /// Share of the way from the segment's start to its end (0 for a
    /// segment of no length).
    double along;
    double distance;
};

/// The point of the segment a-b nearest to p.
inline NearestOnSegment nearestOnSegment(const Ogre::Vector2& p, const Ogre::Vector2& a, const Ogre::Vector2& b)
{
    const double ex = double(b.x) - a.x;
    const double ez = double(b.y) - a.y;
    const double px = double(p.x) - a.x;
    const double pz = double(p.y) - a.y;
    const double length2 = ex * ex + ez * ez;
    const double along = length2 > 0 ? std::min(1.0, std::max(0.0, (px * ex + pz * ez) / length2)) : 0.0;
    return {along, std::hypot(px - along * ex, pz - along * ez)};
}
